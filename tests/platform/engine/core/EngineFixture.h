/*
 * Gives engine tests a clock that moves only when told and a journal of component steps. Recorder
 * components add "tag.step" lines through one static pointer, which the fixture aims at its own
 * vector while a test lives. A test calls Frame to move time and run a frame, then Take to read
 * and empty the journal, so an expectation covers just what happened since the last Take.
 */
#pragma once
// An engine on a manual clock, and a component that writes down each life-cycle step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    static inline Journal* journal = nullptr;
    std::string tag = "r";
    bool logFrames = true;

    void Note(const std::string& what) {
        // With no journal set this does nothing, so a Recorder can also live without the fixture.
        if (journal) journal->push_back(tag + "." + what);
    }
    void ReadFields(const engine::ComponentFields& f) override {
        // The tag is read first so that the peer line already carries it, as in
        // "main.peer=Canvas/Panel".
        tag = f.Get<std::string>("tag", tag);
        if (auto o = f.Object("peer")) Note("peer=" + o->Path());
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (logFrames) Note("FixedUpdate");
    }
    void Update() override {
        if (logFrames) Note("Update");
    }
    void LateUpdate() override {
        if (logFrames) Note("LateUpdate");
    }
    void OnGUI() override {
        if (logFrames) Note("OnGUI");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus(true)" : "Focus(false)"); }
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        clock = std::make_shared<engine::ManualClock>();
        engine::EngineOptions o;
        o.clock = clock;
        eng = std::make_unique<engine::Engine>(o);
        Recorder::journal = &journal;
    }
    ~EngineTest() override {
        // The engine must go while the journal is still reachable: members are destroyed after
        // this body, so steps noted during teardown still land in a live vector.
        eng.reset();
        Recorder::journal = nullptr;
    }
    // Advances the clock by one frame at `fps` and runs the frame.
    void Frame(double seconds = 1.0 / 60) {
        clock->Advance(seconds);
        eng->Step();
    }
    Journal Take() { return std::exchange(journal, {}); }

    Journal journal;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
};

}  // namespace testing_support
