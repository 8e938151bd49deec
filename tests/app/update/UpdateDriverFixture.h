/*
 * Gives the update tests a fake app start. A test sets what it needs, then calls StartEngine,
 * AttachDriver and Frames in that order, and reads the results from the data folder, the collected
 * log lines and the exit count. Calling StartEngine again acts as a restart, because the data
 * folder stays while the engine and the driver are replaced. The configuration loader, the archive
 * password and the version state are static, so the fixture sets them up and puts them back or
 * clears them.
 */
#pragma once
// The update driver on a manual clock over a real package zip whose "assets/bundles/_wyp.zip"
// is a real password-protected script archive. The build configuration is handed to the
// driver by a loader the test controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bootstrap/AppClientDefineConst.h"
#include "app/bridge/Util.h"
#include "app/update/UpdateManagrHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/zip/ZipWriter.h"
#include "tests/support/TempDir.h"

namespace testing_support {

inline const std::string kArchivePassword = "test-archive-password";

// One file of a script archive. An entry that is not encrypted is also written without
// compression.
struct ArchiveEntry {
    std::string name;
    std::string content;
    bool encrypted = true;
};

inline void WriteArchive(const std::string& path, const std::vector<ArchiveEntry>& entries) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    engine::zip::ZipWriter zip(path);
    for (const auto& e : entries) {
        // Set again before each entry, so one archive can mix encrypted and plain entries.
        zip.SetPassword(e.encrypted ? std::optional<std::string>(kArchivePassword) : std::nullopt);
        zip.AddBytes(e.name, std::span(reinterpret_cast<const uint8_t*>(e.content.data()), e.content.size()),
                     e.encrypted ? engine::zip::ZipWriter::Method::Deflate : engine::zip::ZipWriter::Method::Store);
    }
    zip.Close();
}

class UpdateDriverTest : public ::testing::Test {
protected:
    UpdateDriverTest() {
        // Kept for the destructor, since the loader is shared by all tests in the process.
        savedLoader_ = UpdateManagrHelper::buildConfigLoader;
        UpdateManagrHelper::buildConfigLoader = [this](const std::string& path,
                                                       std::function<void(Pevrin::BuildConfigMapPtr)> done,
                                                       std::function<void(const std::string&)> failed) {
            configPaths.push_back(path);
            // Looked up at the moment of the call, so a test can change or reset resVer after
            // construction. "2" yields a configuration with resVer 2; no value takes the failure
            // path. Either callback runs before the loader returns, so the driver has its answer
            // within the same frame.
            if (resVer)
                done(Pevrin::Util::ConvertToBuildConfigMap(R"({"appVer":"1.0","resVer":")" + *resVer + "\"}"));
            else
                failed("no such asset");
        };
        AppClientDefineConst::SetLuaPackAppFixPassWorld(kArchivePassword);
        WritePackage({{"Main.lua", "-- main"}, {"Logic/Game.lua", "-- game"}});
    }
    ~UpdateDriverTest() override {
        // The driver goes first, while the loader that captures this fixture is still in place.
        Stop();
        UpdateManagrHelper::buildConfigLoader = savedLoader_;
        AppClientDefineConst::SetLuaPackAppFixPassWorld("");
    }

    // The package zip with the script archive made of `entries`, stored (as the packer does)
    // or compressed.
    void WritePackage(const std::vector<ArchiveEntry>& entries,
                      engine::zip::ZipWriter::Method method = engine::zip::ZipWriter::Method::Store) {
        WriteArchive(dir / "archive/_wyp.zip", entries);
        // The old package is removed so that the new one holds nothing but the archive just
        // written.
        std::filesystem::remove(dir / "game.apk");
        engine::zip::ZipWriter apk(dir / "game.apk");
        apk.AddFile("assets/bundles/_wyp.zip", dir / "archive/_wyp.zip", method);
        apk.Close();
    }

    void StartEngine(engine::RuntimePlatform platform = engine::RuntimePlatform::Android,
                     engine::NetworkReachability reach = engine::NetworkReachability::ReachableViaLocalAreaNetwork) {
        // Ends the previous start before the new engine is made. Log lines and the exit count
        // carry over, so tests that start several times reset what they count.
        Stop();
        clock = std::make_shared<engine::ManualClock>();
        engine::EngineOptions o;
        o.clock = clock;
        o.profile.platform = platform;
        o.profile.reachability = reach;
        o.profile.packagePath = dir / "game.apk";
        o.profile.persistentDataPath = dir / "data";
        eng = std::make_unique<engine::Engine>(o);
        UpdateManagrHelper::settings() = updateSettings;  // each engine starts with the test's settings
        eng->log().messageReceived.AddListener([this](const std::string& t, const std::string&, engine::LogType) {
            lines.push_back(t);
            // The line is stored before the hook runs, and the hook is looked up for each line, so
            // a test may set it after the engine has started.
            if (onLine) onLine(t);
        });
    }

    // Adds the driver as the bootstrap does and counts its exit events.
    void AttachDriver() {
        holder = engine::SceneObject::Create("AppMain");
        driver = holder->AddComponent<UpdateManagrHelper>();
        // Added before the first frame, so an exit during that frame is counted.
        driver->onUpdateExit.AddListener([this] { ++exits; });
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(1.0 / 60);
            eng->Step();
        }
    }

    void Stop() {
        // Driver and holder are released before the engine they live in. The static caches and the
        // version state follow, so the next start decides afresh, as a new process would.
        driver.reset();
        holder.reset();
        eng.reset();
        Pevrin::Util::ResetCaches();
        Pevrin::Util::appVersionState.clear();
    }

    std::string Target(const std::string& name = "") const { return dir / ("data/LuaScripts/lua/" + name); }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
    // Counts matching lines, not matches: a line that holds the text twice adds one.
    size_t Count(const std::string& part) const {
        size_t n = 0;
        for (auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }

    TempDir dir;
    HotUpdateSettings updateSettings;  // what StartEngine gives the driver of the new engine
    std::optional<std::string> resVer = std::string("2");
    std::vector<std::string> configPaths;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::SceneObject> holder;
    std::shared_ptr<UpdateManagrHelper> driver;
    std::vector<std::string> lines;
    int exits = 0;
    std::function<void(const std::string&)> onLine;

private:
    UpdateManagrHelper::BuildConfigLoader savedLoader_;
};

}  // namespace testing_support
