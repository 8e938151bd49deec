// The UI elements as the software surface draws them, read back from screenshots.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/render/UiPainter.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "tests/platform/render/RenderFixture.h"

using namespace engine;
using namespace engine::ui;
using render_test::Png;
using render_test::RenderTest;

namespace {

// PNG row of a UI y coordinate (the row just below the UI line y).
int Row(float uiY) { return RenderTest::kHeight - 1 - static_cast<int>(uiY); }

// Puts a flat-coloured image on screen. With a null parent, Element falls back to the fixture's
// root canvas. Tests keep the returned Image so that they can add a Slider, Toggle or ScrollRect
// to the same object through sceneObject().
std::shared_ptr<Image> Box(RenderTest& t, const char* name, Rect r, Color c, SceneObject* parent = nullptr) {
    auto image = t.Element(name, r, parent)->AddComponent<Image>();
    image->SetColor(c);
    return image;
}

// A triangle over the lower-left half of the element's rectangle.
class Wedge : public Graphic {
protected:
    // The corners are lower-left, upper-left and lower-right, so the long edge runs from the
    // upper-left to the lower-right corner. In a 200 x 200 element that edge is where x + y = 200:
    // a probe at (20, 20) is inside and one at (180, 180) is outside.
    void OnPopulateMesh(VertexHelper& vh) override {
        Rect r = GetPixelAdjustedRect();
        vh.AddVert({r.x, r.y, 0}, color());
        vh.AddVert({r.x, r.yMax(), 0}, color());
        vh.AddVert({r.xMax(), r.y, 0}, color());
        vh.AddTriangle(0, 1, 2);
    }
};

}  // namespace

// Checks where the ink lies as well as that there is some, then compares two glyphs pixel by
// pixel. A font without these characters would draw the same box for both and fail the last check.
TEST_F(RenderTest, CjkGlyphsOfALabelPutInkWhereTheyAreAndEachCharacterHasItsOwnShape) {
    auto label = Element("Label", {20, 150, 360, 100})->AddComponent<Text>();
    label->SetFontSize(64);
    label->SetText("钮");
    Png first = Shot("first.png");
    label->SetText("帧");
    Png second = Shot("second.png");

    // Ink inside the glyph's em square (upper-left of the element), none elsewhere.
    EXPECT_GT(first.Count(20, Row(250), 64, 80, render_test::Ink), 300);
    // The glyph starts at x 20 and its em square ends at 84, so the strip from 120 leaves room for
    // antialiased edges.
    EXPECT_EQ(first.Count(120, 0, 280, 300, render_test::Ink), 0);
    // Row(140) is 159, ten rows below the element's lower edge at UI y 150.
    EXPECT_EQ(first.Count(0, Row(140), 400, 140, render_test::Ink), 0);
    // Two different glyphs, not the same missing-glyph box twice.
    int differing = 0;
    // Row(250) is 49, the row under the element's top edge, so the loop covers the same 64 x 80
    // block that was counted above.
    for (int y = Row(250); y < Row(250) + 80; ++y)
        for (int x = 20; x < 84; ++x)
            differing += render_test::Ink(first.At(x, y)) != render_test::Ink(second.At(x, y));
    EXPECT_GT(differing, 200);
}

TEST_F(RenderTest, TextIsPlacedByItsAlignmentInsideItsRectangle) {
    auto label = Element("Label", {0, 0, 400, 300})->AddComponent<Text>();
    label->SetFontSize(40);
    label->SetText("按钮");
    // The rectangle is the whole screen, so only the alignment can bring the text into this
    // corner. Two characters at size 40 take about 80 pixels, which fits the 100 x 60 block probed
    // below.
    label->SetAlignment(TextAnchor::LowerRight);
    Png png = Shot();
    EXPECT_GT(png.Count(300, 240, 100, 60, render_test::Ink), 100);
    EXPECT_EQ(png.Count(0, 0, 300, 300, render_test::Ink), 0);
}

// The middle box has the same colour as the left one but no material. It shows that grey stays
// with the elements it was set on.
TEST_F(RenderTest, TheGreyMaterialDrawsEqualRedGreenAndBlueForPlainAndTexturedImages) {
    auto plain = Box(*this, "Plain", {0, 0, 100, 100}, {1, 0.3f, 0.1f, 1});
    auto coloured = Box(*this, "Coloured", {100, 0, 100, 100}, {1, 0.3f, 0.1f, 1});
    auto raw = Element("Raw", {200, 0, 100, 100})->AddComponent<RawImage>();
    std::vector<uint8_t> pixels;
    // Four equal RGBA texels make the sampled colour independent of filtering and of the exact
    // probe position.
    for (int i = 0; i < 4; ++i) pixels.insert(pixels.end(), {20, 200, 90, 255});
    raw->SetTexture(std::make_shared<Texture2D>("Green", 2, 2, pixels));
    auto grey = Material::Create("Custom/UI-Gray");
    plain->SetMaterial(grey);
    raw->SetMaterial(grey);
    Png png = Shot();

    for (int x : {50, 250}) {
        auto p = png.At(x, Row(50));
        // Black would also have equal channels, so the brightness is checked before the
        // equalities.
        EXPECT_GT(p.r, 40) << x;
        EXPECT_EQ(p.r, p.g) << x;
        EXPECT_EQ(p.g, p.b) << x;
    }
    auto c = png.At(150, Row(50));
    EXPECT_EQ(c.r, 255);
    // 0.3 * 255 is 76.5, which is rounded up to 77.
    EXPECT_EQ(c.g, 77);

    // A null material has to bring back normal drawing, with the texel's own 20 and 200 unchanged
    // by the earlier grey pass.
    raw->SetMaterial(nullptr);  // back to the texture's own colours
    auto restored = Shot("restored.png").At(250, Row(50));
    EXPECT_EQ(restored.g, 200);
    EXPECT_EQ(restored.r, 20);
}

// The track spans x 100 to 300, so a value of 0.3 puts the end of the fill at x 160. The probes at
// 0.29 and 0.31 sit about two pixels to either side of it.
TEST_F(RenderTest, ASliderFillsItsTrackUpToItsValue) {
    auto track = Box(*this, "Volume", {100, 100, 200, 20}, {0.2f, 0.2f, 0.2f, 1});
    auto slider = track->sceneObject().AddComponent<Slider>();
    slider->SetValue(0.3f);
    Png png = Shot();
    // The expected fill comes from the painter's own constant, rounded to the nearest byte as +
    // 0.5f does, so a new colour needs no change here.
    const auto fill = engine::render::UiPainter::kSliderFill;
    auto at = [&](float fraction) { return png.At(100 + static_cast<int>(200 * fraction), Row(110)); };
    EXPECT_EQ(at(0.25f).b, static_cast<int>(fill.b * 255 + 0.5f));
    EXPECT_EQ(at(0.29f).r, static_cast<int>(fill.r * 255 + 0.5f));
    // 0.2 * 255 is 51, the grey given to the track's Image.
    EXPECT_EQ(at(0.31f).r, 51);  // the track
    EXPECT_EQ(at(0.9f).b, 51);

    slider->SetValue(1);
    EXPECT_EQ(Shot("full.png").At(295, Row(110)).b, static_cast<int>(fill.b * 255 + 0.5f));
}

// Red is made before blue, so drawing in order of creation would leave blue on top. Only the
// higher sort order of its canvas puts red there.
TEST_F(RenderTest, CanvasesDrawBySortOrderAndScrollViewsClipTheirContent) {
    auto upperObject = SceneObject::Create("Upper");
    upperObject->AddComponent<RectTransform>();
    upperObject->AddComponent<Canvas>()->sortOrder = 5;
    Box(*this, "Red", {0, 0, 200, 200}, Color::Red(), upperObject.get());
    Box(*this, "Blue", {0, 0, 200, 200}, Color::Blue());  // the canvas with order 0, made first

    auto view = Box(*this, "View", {250, 100, 100, 100}, {0.1f, 0.1f, 0.1f, 1});
    auto scroll = view->sceneObject().AddComponent<ScrollRect>();
    // The position is relative to the view: the content spans UI y 0 to 300 while the view spans
    // 100 to 200. Without clipping, the probes at y 50 and y 250 would be green.
    auto content = Box(*this, "Content", {0, -100, 100, 300}, {0, 1, 0, 1}, &view->sceneObject());
    scroll->content = content->sceneObject().GetComponent<RectTransform>();
    Png png = Shot();

    EXPECT_EQ(png.At(100, Row(100)).r, 255);                 // red over blue
    EXPECT_EQ(png.At(300, Row(150)).g, 255);                 // content inside the viewport
    EXPECT_TRUE(render_test::Black(png.At(300, Row(50))));   // below it: clipped
    EXPECT_TRUE(render_test::Black(png.At(300, Row(250))));  // above it: clipped
}

TEST_F(RenderTest, ACustomMeshIsDrawnAsBuiltAndACanvasGroupFadesIt) {
    auto wedge = Element("Wedge", {0, 0, 200, 200})->AddComponent<Wedge>();
    wedge->SetColor(Color::White());
    Png png = Shot();
    EXPECT_EQ(png.At(20, Row(20)).r, 255);                   // inside the triangle
    EXPECT_TRUE(render_test::Black(png.At(180, Row(180))));  // the other half of the rectangle

    // Half of white over the black background is 127.5, so the check allows either rounding.
    wedge->sceneObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto faded = Shot("faded.png").At(20, Row(20));
    EXPECT_NEAR(faded.r, 128, 2);
}

TEST_F(RenderTest, AToggleDrawsACheckBoxAtItsLeftEdgeMarkedWhileOn) {
    auto row = Box(*this, "Sound", {100, 100, 200, 20}, {0.2f, 0.2f, 0.2f, 1});
    auto toggle = row->sceneObject().AddComponent<Toggle>();
    // The box begins 2 pixels inside the row's left edge at x 100, and half its width is 10, which
    // gives x 112. UI y 110 is the middle of a row that spans 100 to 120.
    const int boxX = 102 + 10, boxY = Row(110);  // the middle of the 20-pixel box
    const auto check = engine::render::UiPainter::kToggleCheck;
    const auto box = engine::render::UiPainter::kToggleBox;
    EXPECT_EQ(Shot("off.png").At(boxX, boxY).r, static_cast<int>(box.r * 255 + 0.5f));
    toggle->SetIsOn(true);
    Png on = Shot("on.png");
    EXPECT_EQ(on.At(boxX, boxY).r, static_cast<int>(check.r * 255 + 0.5f));
    EXPECT_EQ(on.At(200, boxY).r, 51);  // the rest of the row is its graphic
}
