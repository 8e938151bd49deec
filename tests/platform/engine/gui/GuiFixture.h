#pragma once
// GUI passes run through a real engine on a manual clock: a component draws with whatever
// function the test gives it, and each Pass() is one engine frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/gui/Gui.h"
#include "platform/engine/gui/RecordingBackend.h"

namespace testing_support {

class Drawer : public engine::Component {
public:
    std::function<void(engine::gui::Gui&)> draw;
    void OnGUI() override {
        if (draw) draw(engine::Engine::Current().gui());
    }
};

class GuiTest : public ::testing::Test {
protected:
    GuiTest() {
        clock = std::make_shared<engine::ManualClock>();
        engine::EngineOptions o;
        o.clock = clock;
        eng = std::make_unique<engine::Engine>(o);
        drawer = engine::SceneObject::Create("Drawer")->AddComponent<Drawer>();
    }
    void Pass() {
        clock->Advance(1.0 / 60);
        eng->Step();
    }
    engine::gui::Gui& gui() { return eng->gui(); }
    engine::gui::RecordingBackend& rec() { return eng->gui().recording(); }
    const engine::gui::GuiElement& Only(std::string_view text) {
        auto* e = rec().Find(text);
        if (!e) throw std::runtime_error("no element \"" + std::string(text) + "\" in the last pass");
        return *e;
    }

    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<Drawer> drawer;
};

}  // namespace testing_support
