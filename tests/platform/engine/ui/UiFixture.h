#pragma once
// An engine on a manual clock with a root canvas to put UI elements under.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/gui/Gui.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/UiElement.h"

namespace testing_support {

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        clock = std::make_shared<engine::ManualClock>();
        engine::EngineOptions o;
        o.clock = clock;
        eng = std::make_unique<engine::Engine>(o);
        eng->gui().SetScreenSize(1000, 500);
        canvasObject = engine::SceneObject::Create("Canvas");
        canvasObject->AddComponent<engine::ui::RectTransform>();
        canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    }
    void Frame() {
        clock->Advance(1.0 / 60);
        eng->Step();
    }
    // A child of `parent` (the canvas by default) at this screen rectangle; see UiElement.
    std::shared_ptr<engine::SceneObject> Element(const std::string& name, engine::ui::Rect r,
                                                 engine::SceneObject* parent = nullptr) {
        return testing_support::UiElement(name, r, parent ? parent : canvasObject.get());
    }

    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::SceneObject> canvasObject;
    std::shared_ptr<engine::ui::Canvas> canvas;
};

}  // namespace testing_support
