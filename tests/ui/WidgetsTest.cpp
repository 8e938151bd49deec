// The radar chart, the grey-out, the pulse, the blinking fill, the localised text and the
// screenshot key, on a manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Shader.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tween.h"
#include "tests/ui/WidgetFixture.h"
#include "ui/GrayCCGroupMgr.h"
#include "ui/LocalizeTextMgr.h"
#include "ui/PicCaptureCamera.h"
#include "ui/RadarMapClient.h"
#include "ui/ScaleAction.h"
#include "ui/ScaleFillColors.h"

using engine::LogType;
using engine::Vec2;
using engine::ui::Color;
using engine::ui::Graphic;
using engine::ui::Image;
using engine::ui::Material;
using engine::ui::Shader;
using engine::ui::Text;
using testing_support::WidgetTest;

namespace {

// Compares only x and y, each within a thousandth. A failure on one axis prints the other
// coordinate, so the vertex can be told apart inside a loop.
void ExpectAt(const engine::ui::UIVertex& v, Vec2 p) {
    EXPECT_NEAR(v.position.x, p.x, 1e-3) << "y " << v.position.y;
    EXPECT_NEAR(v.position.y, p.y, 1e-3) << "x " << v.position.x;
}

// The element is 200 x 200, so a full-scale axis point lies 100 from the centre. That radius is
// the one the expected coordinates below rely on.
class RadarTest : public WidgetTest {
protected:
    RadarTest() { radar = Element("Radar", {400, 200, 200, 200})->AddComponent<RadarMapClient>(); }
    // The data triangles come first in the mesh, three vertices each.
    const engine::ui::UIVertex& Vertex(int triangle, int corner) {
        // Valid only after a Rebuild has filled the mesh. Corner 0 is the centre, 1 the point on
        // the next axis and 2 the point on the triangle's own axis; corner 2 of triangle 6 is
        // vertex 20.
        return radar->mesh().vertices()[triangle * 3 + corner];
    }
    std::shared_ptr<RadarMapClient> radar;
};

TEST_F(RadarTest, AxisPointsTurnClockwiseFromOneStepAfterStraightUp) {
    // Axis i stands i + 1 steps of 72 degrees clockwise from straight up, so axis 4 completes the
    // turn and points up again, while axis 0 is at about (95.1, 30.9).
    EXPECT_NEAR(radar->AxisPoint(4).x, 0, 1e-4);
    EXPECT_NEAR(radar->AxisPoint(4).y, 100, 1e-4);
    const double step = 2 * std::numbers::pi / 5;
    EXPECT_NEAR(radar->AxisPoint(0).x, 100 * std::sin(step), 1e-3);  // right of up: clockwise
    EXPECT_NEAR(radar->AxisPoint(0).y, 100 * std::cos(step), 1e-3);
}

TEST_F(RadarTest, ThreeValuesOnFiveAxesUseAxesZeroToTwoAndCloseFromTwoBackToZero) {
    // The first number of each pair is measured against 1000: 1000, 500 and 250 land at the full,
    // half and quarter radius of axes 0, 1 and 2.
    radar->AddDatas({{1000, 0}, {500, 0}, {250, 0}});
    // Adding data only marks the vertices dirty; the triangle and quad lists are checked after the
    // explicit Rebuild.
    EXPECT_TRUE(radar->verticesDirty());
    radar->Rebuild();
    ASSERT_EQ(radar->tTriangleList.size(), 3u);
    // Grid: 5 spokes, 3 x 5 inner ring segments, 5 outer ring segments.
    ASSERT_EQ(radar->tQuadList.size(), 25u);
    // Triangles share no vertices with each other or with the grid: 9 + 100 = 109 vertices, and 9
    // + 150 = 159 indices because a quad is drawn as two triangles.
    EXPECT_EQ(radar->mesh().currentVertCount(), 3 * 3 + 25 * 4);
    EXPECT_EQ(radar->mesh().currentIndexCount(), 3 * 3 + 25 * 6);

    const Vec2 p0 = radar->AxisPoint(0), p1 = radar->AxisPoint(1), p2 = radar->AxisPoint(2);
    const Vec2 points[] = {p0, {p1.x / 2, p1.y / 2}, {p2.x / 4, p2.y / 4}};
    for (int k = 0; k < 3; ++k) {
        ExpectAt(Vertex(k, 0), {0, 0});
        // The modulo closes the outline over the values given, not over the five axes: triangle 2
        // runs from axis 2 back to axis 0.
        ExpectAt(Vertex(k, 1), points[(k + 1) % 3]);
        ExpectAt(Vertex(k, 2), points[k]);
        EXPECT_EQ(Vertex(k, 0).color, (Color{0, 0, 1, 0.9f}));
        EXPECT_EQ(Vertex(k, 1).color, (Color{0, 0, 1, 1}));
    }
    // The grid follows the fill, so it draws over it: first a spoke fading towards the centre.
    const auto& spoke = radar->mesh().vertices()[9];
    EXPECT_EQ(spoke.color, (Color{0, 0, 0, 0.4f}));
    EXPECT_NEAR(std::hypot(spoke.position.x, spoke.position.y), 2, 1e-4);  // bglineWidth from the centre
    // Vertices 9 to 12 form one quad, so index 11 belongs to the same spoke as index 9: its alpha
    // rises from 0.4 near the centre to 1 at the far end.
    EXPECT_EQ(radar->mesh().vertices()[11].color, (Color{0, 0, 0, 1}));
}

TEST_F(RadarTest, ValuesBelowZeroCountAsZeroAndAboveAThousandAsAThousand) {
    radar->AddDatas({{500, 0}, {500, 0}, {500, 0}, {500, 0}, {500, 0}});
    // A second call adds another data set instead of replacing the first, which gives 2 x 5
    // triangles after the rebuild.
    radar->AddDatas({{-20, 0}, {1000, 0}, {4000, 0}, {0, 0}, {999999, 0}});
    radar->Rebuild();
    ASSERT_EQ(radar->tTriangleList.size(), 10u);
    for (int k = 0; k < 5; ++k) {  // half the radius on every axis
        const Vec2 a = radar->AxisPoint(k);
        ExpectAt(Vertex(k, 2), {a.x / 2, a.y / 2});
    }
    const Vec2 expected[] = {{0, 0}, radar->AxisPoint(1), radar->AxisPoint(2), {0, 0}, radar->AxisPoint(4)};
    // The second set starts at triangle 5. Its clamped zeros put the point on the centre itself,
    // and the triangle is still emitted, so the count stays at five per set.
    for (int k = 0; k < 5; ++k) ExpectAt(Vertex(5 + k, 2), expected[k]);

    radar->Clear();
    EXPECT_TRUE(radar->verticesDirty());
    radar->Rebuild();
    EXPECT_TRUE(radar->tTriangleList.empty());
    // Clearing drops the data sets but not the grid, whose 25 quads remain as the whole mesh.
    EXPECT_EQ(radar->mesh().currentVertCount(), 25 * 4);
}

class GrayTest : public WidgetTest {
protected:
    GrayTest() {
        // The grey material is cached in a static, so one left by an earlier test would hide
        // whether the shader can be found. It is reset here and again in the destructor.
        GrayCCGroupMgr::grayMat = nullptr;
        group = Element("Group", {0, 0, 100, 100});
        own = group->AddComponent<Image>();
        auto hidden = Element("Hidden", {0, 0, 10, 10}, group.get());
        hidden->SetActive(false);
        label = hidden->AddComponent<Text>();
        foreign = Material::Create("Custom/Glow");
        label->SetMaterial(foreign);
    }
    ~GrayTest() override {
        // Removing the shader keeps the test that expects none independent of the order in which
        // tests run. It also runs when the shader was never provided.
        Shader::Remove(GrayCCGroupMgr::kGrayShader);
        GrayCCGroupMgr::grayMat = nullptr;
    }
    std::shared_ptr<engine::SceneObject> group;
    std::shared_ptr<Image> own;
    std::shared_ptr<Text> label;
    std::shared_ptr<Material> foreign;
};

TEST_F(GrayTest, GreyingReachesInactiveGraphicsAndRestoringClearsEveryMaterialEvenForeignOnes) {
    Shader::Provide(GrayCCGroupMgr::kGrayShader);
    auto grey = GrayCCGroupMgr::GetGrayMat();
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->shaderName(), "Custom/UI-Gray");
    EXPECT_EQ(GrayCCGroupMgr::GetGrayMat(), grey);  // made once

    GrayCCGroupMgr::SetGray(group.get(), true);
    EXPECT_EQ(own->material(), grey);
    EXPECT_EQ(label->material(), grey);  // inactive, still greyed
    // Replaces the grey on one graphic while the group is greyed. Restoring must still clear it,
    // as it sets null on the graphics without comparing or remembering their materials.
    own->SetMaterial(foreign);
    GrayCCGroupMgr::SetGray(group.get(), false);
    EXPECT_EQ(own->material(), nullptr);
    EXPECT_EQ(label->material(), nullptr);
    // A null material means the graphic is drawn with the default one.
    EXPECT_EQ(own->materialForRendering(), Material::Default());

    auto mgr = group->AddComponent<GrayCCGroupMgr>();
    mgr->Gray(true);
    EXPECT_EQ(label->material(), grey);
    GrayCCGroupMgr::SetGray(nullptr, true);  // no object: nothing
}

TEST_F(GrayTest, WithoutTheGreyShaderGreyingLogsNullAndRemovesCustomMaterials) {
    EXPECT_EQ(GrayCCGroupMgr::GetGrayMat(), nullptr);
    EXPECT_EQ(Count(LogType::Log, "null"), 1);
    GrayCCGroupMgr::SetGray(group.get(), true);
    EXPECT_EQ(label->material(), nullptr);
    // One more line for two graphics: the material is looked up once per SetGray call, not once
    // per graphic. The null result is then assigned, which is how the label loses its own
    // material.
    EXPECT_EQ(Count(LogType::Log, "null"), 2);
}

TEST_F(WidgetTest, ThePulseScalesToItsTargetAndBackForeverAndResetRestoresTheScale) {
    auto badge = Element("Badge", {0, 0, 50, 50});
    auto pulse = badge->AddComponent<ScaleAction>();
    // The tween is checked only after a frame has passed, so the samples below count from the
    // frame after this one.
    Frame();
    ASSERT_NE(pulse->pulse(), nullptr);
    EXPECT_EQ(pulse->pulse()->loops(), -1);
    std::vector<float> seen;
    for (int i = 0; i < 54 * 4; ++i) {  // 3.6 s: two cycles there and back
        Frame();
        seen.push_back(badge->transform().localScale.x);
    }
    EXPECT_NEAR(seen[53], 1.2f, 1e-3);   // 0.9 s: there
    EXPECT_NEAR(seen[107], 1.0f, 1e-3);  // 1.8 s: back
    // Index 26 is the 27th of the 54 frames on the way up, half of the way from 1.0 to 1.2.
    EXPECT_NEAR(seen[26], 1.1f, 0.005);  // linear
    EXPECT_NEAR(seen[161], 1.2f, 1e-3);  // and again
    EXPECT_NEAR(*std::max_element(seen.begin(), seen.end()), 1.2f, 1e-3);
    EXPECT_NEAR(*std::min_element(seen.begin(), seen.end()), 1.0f, 0.005);
    pulse->Reset();
    EXPECT_EQ(badge->transform().localScale, (engine::Vec3{1, 1, 1}));
}

TEST_F(WidgetTest, TheFillBlinksRedWithAlphaBetweenAboutTenAndOneHundredSeventyOneOver255) {
    auto fill = Element("Fill", {0, 0, 50, 50});
    auto image = fill->AddComponent<Image>();
    auto blink = fill->AddComponent<ScaleFillColors>();
    float low = 1, high = 0;
    int turns = 0;
    bool rising = false;
    for (int i = 0; i < 60 * 10; ++i) {
        Frame();
        Color c = image->color();
        EXPECT_EQ(c.r, 1);
        EXPECT_EQ(c.g, 0);
        low = std::min(low, c.a);
        high = std::max(high, c.a);
        // Counts flips of the direction flag between frames, starting from an assumed falling
        // state.
        turns += blink->isAddClolr != rising;
        rising = blink->isAddClolr;
    }
    EXPECT_EQ(blink->mColors, image);
    const float step = 77.1f / 60;  // one frame's change
    // The direction turns only once a limit has been passed, so alpha may overshoot by up to one
    // frame's change: 77.1 / 60 = 1.285 units, giving a range of about 8.7 to 172.3 out of 255.
    EXPECT_GE(low, (10 - step) / 255);
    EXPECT_LT(low, 10.f / 255);
    EXPECT_GT(high, 171.f / 255 - step / 255);
    EXPECT_LE(high, (171 + step) / 255);
    EXPECT_GE(turns, 4);  // 161 units at 77.1 per second: a turn every ~2.1 s
}

TEST_F(WidgetTest, ALocalisedTextAsksTheScriptsOnceAndKeepsItsWordsWithoutKeyOrAnswer) {
    std::vector<std::string> asked;
    // The hook is static and captures the local list by reference, so it must be cleared before
    // this test returns.
    LocalizeTextMgr::parseText = [&](const std::string& key) -> std::optional<std::string> {
        asked.push_back(key);
        if (key == "ui.bag") return "背包";
        return std::nullopt;
    };
    auto make = [&](const std::string& key, bool withText) {
        auto o = Element("Label" + key, {0, 0, 50, 20});
        std::shared_ptr<Text> t;
        if (withText) {
            t = o->AddComponent<Text>();
            t->SetText("authored");
        }
        // The key is set after the component is added, so the lookup has to happen later, during
        // the frames that follow.
        o->AddComponent<LocalizeTextMgr>()->UIKey = key;
        return t;
    };
    auto bag = make("ui.bag", true), unknown = make("ui.none", true), none = make("", true);
    // This label has a key but no text component. It must not ask, or "ui.bag" would appear twice
    // in the list.
    make("ui.bag", false);
    Frames(2);
    EXPECT_EQ(bag->text(), "背包");
    EXPECT_EQ(unknown->text(), "authored");
    EXPECT_EQ(none->text(), "authored");
    EXPECT_EQ(asked, (std::vector<std::string>{"ui.bag", "ui.none"}));
    bag->sceneObject().SetActive(false);
    bag->sceneObject().SetActive(true);
    Frame();
    EXPECT_EQ(asked.size(), 2u);  // only when first enabled
    LocalizeTextMgr::parseText = nullptr;
}

TEST_F(WidgetTest, TheLKeySavesNumberedScreenshotsNamedAfterTheDataPath) {
    auto cam = Element("Cam", {0, 0, 1, 1})->AddComponent<PicCaptureCamera>();
    Frame();
    EXPECT_EQ(cam->indxs, 1);
    EXPECT_EQ(cam->fileNames, "Pic_");
    eng->input().PressKey(engine::KeyCode::K);
    Frame();
    EXPECT_EQ(cam->indxs, 1);
    for (int i = 0; i < 2; ++i) {
        eng->input().PressKey(engine::KeyCode::L);
        Frames(2);
    }
    // The number is used first and then raised: two presses write 1 and 2 and leave 3 for the
    // next.
    EXPECT_EQ(cam->indxs, 3);
    // This engine draws nothing, so each asked-for file is named in an error.
    const std::string base = eng->application().dataPath();
    // The data path and the file name are joined with no separator between them, and the quotes on
    // both sides make the match cover the whole name.
    for (const char* n : {"Pic_1.png", "Pic_2.png"}) {
        bool named = false;
        for (auto& [type, text] : lines)
            named |= type == LogType::Error && text.find("\"" + base + n + "\"") != std::string::npos;
        EXPECT_TRUE(named) << n;
    }
}

}  // namespace
