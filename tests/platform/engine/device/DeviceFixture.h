#pragma once
// An engine on a manual clock whose settings store lives in a temp folder.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() {
        clock = std::make_shared<engine::ManualClock>();
        engine::EngineOptions o;
        o.clock = clock;
        o.profile.persistentDataPath = dir / "persistent";
        eng = std::make_unique<engine::Engine>(o);
    }
    // Advances the clock by one 60 fps frame and runs the frame.
    void Frame() {
        clock->Advance(1.0 / 60);
        eng->Step();
    }

    TempDir dir;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
};

}  // namespace testing_support
