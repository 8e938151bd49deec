#pragma once
// A real engine on a manual clock with a fresh local ad platform, and a started ad facade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdSimulation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "services/ads/AdPositionId.h"
#include "services/ads/AdsSettings.h"
#include "services/ads/GroMoreMgr.h"
#include "tests/support/TempDir.h"

namespace ads_test {

// The texts a script function received, and on which thread.
struct Texts {
    std::vector<std::string> got;
    std::vector<std::thread::id> threads;
    AdCallFun Fun() {
        return [this](const std::string& t) {
            got.push_back(t);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

class AdsTest : public ::testing::Test {
public:
    static engine::ads::LoadPlan Failing() {
        engine::ads::LoadPlan p;
        p.fills = false;
        p.loadFrames = 1;
        return p;
    }

protected:
    AdsTest() {
        clock = std::make_shared<engine::ManualClock>();
        engine::EngineOptions o;
        o.clock = clock;
        o.profile.persistentDataPath = dir.str();
        eng = std::make_unique<engine::Engine>(o);
    }
    ~AdsTest() override {
        if (sim) sim->WaitForWorkers();
        eng.reset();
        engine::ads::AdSimulation::Install(nullptr);
    }

    // Installs the ad platform with `config` and starts a facade on a new scene object.
    void StartFacade(engine::ads::AdSimulationConfig config = {}) {
        AdsSettings settings;
        settings.simulation = std::move(config);
        ApplyAdsSettings(settings);
        sim = engine::ads::AdSimulation::Current();
        object = engine::SceneObject::Create("Ads");
        object->AddComponent<GroMoreMgr>();
        Frame();
        mgr = GroMoreMgr::instance;
        ASSERT_TRUE(mgr);
    }
    void Frame() {
        clock->Advance(1.0 / 60);
        eng->Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames, joining the platform's worker threads after each, so work they hand to the
    // main thread is integrated by the next frame.
    void FramesJoiningWorkers(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
            sim->WaitForWorkers();
        }
    }
    // Frames enough for any default load, show and close to finish.
    void Settle() { FramesJoiningWorkers(20); }

    static const std::string& Rewarded() { return AdPositionId::REWARD_VIDEO_EXPRESS_V_CODE; }
    static const std::string& FullScreen() { return AdPositionId::REWARD_VIDEO_LONG_V_CODE; }
    int LoadsOf(engine::ads::AdKind kind) const {
        int n = 0;
        for (auto& l : sim->loads()) n += l.kind == kind;
        return n;
    }

    testing_support::TempDir dir;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::ads::AdSimulation> sim;
    std::shared_ptr<engine::SceneObject> object;
    std::shared_ptr<GroMoreMgr> mgr;
};

}  // namespace ads_test
