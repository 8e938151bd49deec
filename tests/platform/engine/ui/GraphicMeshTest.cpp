/*
 * Checks how a graphic's mesh is built and when it is built again, how a filled image trims its
 * rectangle, and which material is used for rendering. Polygon supplies the mesh hook, and the
 * canvas runs it during a frame once the vertices are dirty. The image test runs no frame and
 * calls Rebuild() itself, so there the mesh follows the setters only after that call. The material
 * test needs neither, as it compares objects and their properties.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "tests/platform/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;
using testing_support::UiTest;

namespace {

// A polygon of `points` corners around the pivot, one triangle per side, as a chart would
// draw its data: the centre, then corner k + 1, then corner k.
class Polygon : public Graphic {
public:
    int points = 4;
    float radius = 100;
    void SetPoints(int n) {
        points = n;
        // Writing points alone would leave the old mesh in place, because a clean graphic is not
        // rebuilt.
        SetVerticesDirty();
    }

protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        vh.Clear();
        auto corner = [&](int k) {
            // Sine gives x and cosine gives y, so the angle starts straight up and grows
            // clockwise: with 4 points and radius 100, k = 1 gives a quarter turn and lands on
            // (100, 0).
            float a = 2 * 3.14159265f * static_cast<float>(k) / static_cast<float>(points);
            return Vec3{radius * std::sin(a), radius * std::cos(a), 0};
        };
        std::vector<UIVertex> stream;
        for (int k = 0; k < points; ++k) {
            // Each side pushes three vertices of its own and shares none, so n sides give 3n
            // vertices with plain ascending indices.
            stream.push_back({{0, 0, 0}, color().WithAlpha(0.9f), {}});
            // The modulo closes the shape: with 4 points, k = 3 gives (3 + 1) % 4 = 0, the first
            // corner.
            stream.push_back({corner((k + 1) % points), color(), {}});
            stream.push_back({corner(k), color(), {}});
        }
        vh.AddUIVertexTriangleStream(stream);
    }
};

// Corners come from float sine and cosine of a rounded pi, so a coordinate meant to be 0 can be
// slightly off. The tolerance absorbs that.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

}  // namespace

TEST_F(UiTest, CustomMeshHookBuildsTheMeshWhenDirtyAndTheCanvasRebuildsEachFrame) {
    auto poly = Element("Chart", {0, 0, 200, 200})->AddComponent<Polygon>();
    poly->SetColor(Color::Blue());
    Frame();  // the canvas rebuilds dirty graphics after LateUpdate
    ASSERT_EQ(poly->rebuildCount(), 1);

    const auto& mesh = poly->mesh();
    // ASSERT rather than EXPECT, so that a shorter mesh ends the test before vertex 10 is read.
    ASSERT_EQ(mesh.currentVertCount(), 12);
    EXPECT_EQ(mesh.indices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(mesh.GetUIVertex(0).color, Color::Blue().WithAlpha(0.9f));
    ExpectNear(mesh.GetUIVertex(1).position, {100, 0, 0});   // corner 1: a quarter turn clockwise
    ExpectNear(mesh.GetUIVertex(2).position, {0, 100, 0});   // corner 0: straight up
    ExpectNear(mesh.GetUIVertex(10).position, {0, 100, 0});  // the last side closes on corner 0

    Frame();
    EXPECT_EQ(poly->rebuildCount(), 1);  // clean: not rebuilt
    poly->SetPoints(3);
    EXPECT_TRUE(poly->verticesDirty());
    Frame();
    EXPECT_EQ(poly->rebuildCount(), 2);
    EXPECT_EQ(poly->mesh().currentVertCount(), 9);
    poly->SetColor(Color::Blue());  // the same colour: nothing to redo
    EXPECT_FALSE(poly->verticesDirty());
}

TEST_F(UiTest, ImageFillsPartOfItsRectangleFromTheChosenEdge) {
    auto image = Element("Bar", {0, 0, 200, 40})->AddComponent<Image>();
    image->GetPixelAdjustedRect();
    // Rebuilds before reading, as no frame runs here to do it.
    auto right = [&] {
        image->Rebuild();
        float x = image->mesh().GetUIVertex(2).position.x;  // top-right corner
        return x;
    };
    EXPECT_EQ(right(), 200);  // Simple: the whole rectangle
    image->SetType(Image::Type::Filled);

    struct Case {
        float amount, stored, right;
    };
    // All cases run on one image 200 wide: 0.25 puts the right edge at 50, and 1.5 is stored as 1.
    // The uv follows the same amount, so the picture is cut off and not squeezed.
    for (const Case& c : {Case{0.25f, 0.25f, 50}, Case{1.5f, 1, 200}, Case{0.5f, 0.5f, 100}}) {
        image->SetFillAmount(c.amount);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.stored);
        EXPECT_FLOAT_EQ(right(), c.right) << c.amount;
        EXPECT_FLOAT_EQ(image->mesh().GetUIVertex(2).uv.x, c.stored);
    }
    // Below zero the amount becomes 0 and the mesh is empty. right() cannot be used for this case,
    // since there is no vertex 2 to read.
    image->SetFillAmount(-1);
    image->Rebuild();
    EXPECT_EQ(image->fillAmount(), 0);
    EXPECT_EQ(image->mesh().currentVertCount(), 0);
}

TEST_F(UiTest, MaterialsSwapAndNullRestoresTheDefault) {
    auto image = Element("Icon", {0, 0, 10, 10})->AddComponent<Image>();
    // material() reports just what was set, while materialForRendering() falls back to the
    // default.
    EXPECT_EQ(image->material(), nullptr);
    EXPECT_EQ(image->materialForRendering()->shaderName(), Material::kDefaultShader);

    auto gray = Material::Create("Custom/UI-Gray");
    gray->SetFloat("_Amount", 0.8f);
    image->SetMaterial(gray);
    EXPECT_EQ(image->materialForRendering(), gray);
    auto copy = Material::CopyOf(*gray);
    // The copy is a separate object with equal properties, so this compares identity and the next
    // checks compare contents.
    EXPECT_NE(copy, gray);
    EXPECT_EQ(copy->GetFloat("_Amount"), 0.8f);
    EXPECT_EQ(copy->Name(), "Custom/UI-Gray");
    image->SetMaterial(nullptr);
    EXPECT_EQ(image->materialForRendering(), Material::Default());
}
