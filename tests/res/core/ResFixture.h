#pragma once
// A real engine on a manual clock with the hand-driven asynchronous backend, real bundles
// written into a temp folder, bundle file access over that folder, the resource facade set up
// with bundles on, and every "ResMgr" log line collected.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "log/BaseLogSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AssetBundleCreateRequest.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/ManualAsyncBackend.h"
#include "res/facade/BundleResConfig.h"
#include "res/facade/ResourceManager.h"
#include "res/files/IAssetBundlerLoader.h"
#include "res/loader/BundleResourceLoader.h"
#include "res/records/BundlePool.h"
#include "res/records/ResourceData.h"
#include "res/records/ResourceUtils.h"
#include "tests/support/TempDir.h"

namespace res_test {

namespace res = com::tolva::plugin::res;
using com::Log::plugin::log::Log_Type;

// Bundles are the files named after them in one folder; a missing file cannot be located.
class FolderBundleAccess : public res::IAssetBundlerLoader {
public:
    explicit FolderBundleAccess(std::string folder) : folder_(std::move(folder)) {}
    void Init() override { ++inits; }
    std::shared_ptr<engine::AssetBundle> LoadBundle(const std::string& name) override {
        syncLoads.push_back(name);
        return Exists(name) ? engine::AssetBundle::LoadFromFile(File(name)) : nullptr;
    }
    std::shared_ptr<engine::AssetBundleCreateRequest> LoadBundleAsync(const std::string& name) override {
        asyncLoads.push_back(name);
        return Exists(name) ? engine::AssetBundle::LoadFromFileAsync(File(name)) : nullptr;
    }
    std::string File(const std::string& name) const { return folder_ + "/" + name; }
    bool Exists(const std::string& name) const;

    int inits = 0;
    std::vector<std::string> syncLoads, asyncLoads;

private:
    std::string folder_;
};

struct LogLine {
    Log_Type type;
    std::string text;  // what follows the module and level
    bool operator==(const LogLine&) const = default;
};
void PrintTo(const LogLine& line, std::ostream* os);
inline LogLine Err(std::string t) { return {Log_Type::LT_Error, std::move(t)}; }
inline LogLine Warn(std::string t) { return {Log_Type::LT_Warn, std::move(t)}; }
inline LogLine Info(std::string t) { return {Log_Type::LT_Info, std::move(t)}; }

class ResTest : public ::testing::Test {
protected:
    ResTest();
    ~ResTest() override;

    // One frame: the clock moves on, the engine steps (finished async work becomes visible),
    // then the facade ticks, as the script-side manager does each frame.
    void Frame(double seconds = 1.0 / 60);

    // Writes a bundle of text assets ("path" -> text); paths ending in ".template" are object
    // templates, ".scene" scenes.
    void WriteBundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& assets);
    // A request configuration the providers hand out: the asset's bundle first, then its needs.
    void Describe(const std::string& path, std::vector<std::string> bundles) { configs[path] = std::move(bundles); }

    // The bundle's pending asynchronous load, driven by hand (the latest one for that bundle).
    void SetBundleProgress(const std::string& bundle, float progress);
    void FinishBundle(const std::string& bundle);
    void FinishAll() { manual->FinishAll(); }

    res::BundleDataPtr Bundle(const std::string& name) const { return res::BundlePool::GetBundleData(name); }
    int BundleCount(const std::string& name) const {
        auto b = Bundle(name);
        return b ? b->RefCount() : -1;
    }
    // Lines logged since the last call.
    std::vector<LogLine> TakeLog() { return std::exchange(log, {}); }
    std::vector<LogLine> TakeLog(Log_Type type);

    // Registers a callback that writes "index:objectName" (or "index:null") into `reported`.
    void Expect(int index);
    void ExpectArray(int index);

    res::ResourceManager& facade() { return res::ResourceManager::Singleton(); }
    res::BundleResourceLoader& loader() { return *res::BundleResourceLoader::Instance; }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::ManualAsyncBackend> manual = std::make_shared<engine::ManualAsyncBackend>();
    std::unique_ptr<engine::ScopedAsyncBackend> scope;
    testing_support::TempDir dir;
    std::shared_ptr<FolderBundleAccess> access;
    std::map<std::string, std::vector<std::string>> configs;
    std::vector<LogLine> log;
    std::vector<std::string> reported;
    std::vector<std::string> engineErrors;

private:
    size_t JobOf(const std::string& bundle) const;
    com::Log::plugin::log::LogSystemOutputDelegation previousOutput_;
};

}  // namespace res_test
