#pragma once
// An engine on a manual clock drawing into a 400 x 300 software surface, a root canvas for UI
// elements, and a temp folder for the screenshots that the tests read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/ScreenRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/platform/render/Png.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiElement.h"

namespace render_test {

class RenderTest : public ::testing::Test {
public:
    static constexpr int kWidth = 400, kHeight = 300;

    RenderTest() {
        engine::EngineOptions o;
        o.clock = clock;
        eng = std::make_unique<engine::Engine>(o);
        renderer = std::make_shared<engine::render::ScreenRenderer>(*eng, kWidth, kHeight);
        eng->SetRenderer(renderer);
        canvasObject = engine::SceneObject::Create("Canvas");
        canvasObject->AddComponent<engine::ui::RectTransform>();
        canvasObject->AddComponent<engine::ui::Canvas>();
    }
    void Frame() {
        clock->Advance(1.0 / 60);
        eng->Step();
    }
    // Runs a frame that saves a screenshot, and reads it back.
    Png Shot(const std::string& name = "shot.png") {
        const std::string path = dir.str() + "/" + name;
        eng->CaptureScreenshot(path);
        Frame();
        return Png::Read(path);
    }
    // A child of `parent` (the canvas by default) at this screen rectangle; see UiElement.
    std::shared_ptr<engine::SceneObject> Element(const std::string& name, engine::ui::Rect r,
                                                 engine::SceneObject* parent = nullptr) {
        return testing_support::UiElement(name, r, parent ? parent : canvasObject.get());
    }

    testing_support::TempDir dir;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::render::ScreenRenderer> renderer;
    std::shared_ptr<engine::SceneObject> canvasObject;
};

inline bool Ink(const Png::Pixel& p) { return p.r + p.g + p.b > 300; }
inline bool Black(const Png::Pixel& p) { return p.r + p.g + p.b == 0; }

}  // namespace render_test
