#pragma once
// An engine on a manual clock whose platform profile points at a temp folder: the persistent
// data directory, and (on Android) a package zip made with the zip tool. Engine log errors
// are collected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "tests/support/TempDir.h"

namespace update_tests {

class SdkFixture {
public:
    explicit SdkFixture(engine::RuntimePlatform platform = engine::RuntimePlatform::Android) {
        dir_.Write("tree/assets/bundles/top.bin", "shipped top");
        dir_.Write("tree/assets/bundles/_list", "top.bin/11/h\r\n");
        dir_.Write("tree/assets/bundles/ui/deep.bin", "shipped deep");
        Shell("cd '" + dir_ / "tree" + "' && zip -q -0 '" + dir_ / "game.apk" +
              "' assets/bundles/top.bin assets/bundles/_list assets/bundles/ui/deep.bin");
        engine::PlatformProfile profile;
        profile.platform = platform;
        profile.packagePath = platform == engine::RuntimePlatform::Android ? dir_ / "game.apk" : dir_ / "player";
        profile.persistentDataPath = dir_ / "data";
        engine_ = std::make_unique<engine::Engine>(
            engine::EngineOptions{.clock = std::make_shared<engine::ManualClock>(), .profile = profile});
        engine_->log().messageReceived.AddListener(
            [this](const std::string& text, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Error) errors.push_back(text);
            });
    }

    engine::Engine& engine() { return *engine_; }
    const testing_support::TempDir& dir() const { return dir_; }
    std::string data(const std::string& relative) const { return dir_ / ("data/" + relative); }
    std::vector<std::string> errors;

    static void Shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

private:
    testing_support::TempDir dir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace update_tests
