#pragma once
// An engine on a manual clock at 60 frames a second, for tween tests.
#include <gtest/gtest.h>

#include "platform/tween/TweenManager.h"
#include "tests/platform/engine/core/EngineFixture.h"

namespace testing_support {

class TweenTest : public EngineTest {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame(1.0 / 60);
    }
    engine::tween::TweenManager& manager() { return engine::tween::TweenManager::Instance(); }
};

}  // namespace testing_support
