/*
 * Builds a complete engine and resource facade for each test and takes them down again, so that no
 * pool, singleton or log handler carries over to the next test. Requests go through the facade,
 * which asks the providers installed here for paths and configurations and reaches bundle files
 * through the folder access. Loads stay pending until a test finishes them, and Frame then makes
 * the results visible. Callbacks and log lines are collected as text for comparison.
 */
#include "tests/res/core/ResFixture.h"

#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "platform/engine/assets/AsyncJob.h"
#include "platform/engine/assets/BundleFormat.h"

namespace res_test {

bool FolderBundleAccess::Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

// GoogleTest finds this function by argument-dependent lookup and uses it in failure messages. The
// type is printed as its number.
void PrintTo(const LogLine& line, std::ostream* os) {
    *os << "{" << static_cast<int>(line.type) << ", \"" << line.text << "\"}";
}

ResTest::ResTest() {
    engine::EngineOptions options;
    options.clock = clock;
    options.profile.persistentDataPath = dir / "data";
    eng = std::make_unique<engine::Engine>(options);
    scope = std::make_unique<engine::ScopedAsyncBackend>(manual);
    eng->log().messageReceived.AddListener([this](const std::string& text, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Error) engineErrors.push_back(text);
    });

    // The output handler is global, so the previous one is kept and restored in the destructor.
    previousOutput_ = com::Log::plugin::log::BaseLogSystem::OnOutput;
    com::Log::plugin::log::BaseLogSystem::OnOutput = [this](Log_Type type, const std::string& line,
                                                            const std::exception*) {
        static const std::string tag = "[ResMgr]";
        auto at = line.find(tag);
        if (at == std::string::npos) return;
        // The search starts behind the tag, so the tag's own bracket cannot match. A line ending
        // in "[ResMgr][E]:boom" is stored as "boom".
        auto colon = line.find("]:", at + tag.size());
        log.push_back({type, line.substr(colon + 2)});
    };

    // A facade left from earlier is dropped first, and the bundle access and providers are in
    // place before Init runs on the new one.
    res::ResourceManager::DestroySingleton();
    access = std::make_shared<FolderBundleAccess>(dir.str());
    res::ResourceManager::m_AssetBundleLoader = access;
    auto& f = facade();
    f.IdToPath = [](int id) -> std::optional<std::string> {
        if (id < 0) return std::nullopt;
        return "Assets/Id" + std::to_string(id) + ".txt";
    };
    // Negative ids are left out, so the result can be shorter than the input: {1, -1, 2} gives the
    // paths for 1 and 2.
    f.IdToPathArray = [](const std::vector<int>& ids) -> std::optional<std::vector<std::string>> {
        std::vector<std::string> paths;
        for (int id : ids)
            if (id >= 0) paths.push_back("Assets/Id" + std::to_string(id) + ".txt");
        return paths;
    };
    // The map is read at call time, so a Describe made after construction, or one that replaces an
    // earlier entry, takes effect on the next request.
    f.GetResConfig = [this](const std::string& path) -> res::ResConfigPtr {
        auto it = configs.find(path);
        if (it == configs.end()) return nullptr;
        return std::make_shared<res::BundleResConfig>(path, it->second);
    };
    f.GetResConfigArray = [this](const std::vector<std::string>& paths) -> std::optional<res::ResConfigArray> {
        res::ResConfigArray out;
        for (auto& p : paths) {
            auto it = configs.find(p);
            // One path without a configuration makes the whole set fail; no partial list is
            // returned.
            if (it == configs.end()) return std::nullopt;
            out.push_back(std::make_shared<res::BundleResConfig>(p, it->second));
        }
        return out;
    };
    f.Init(true);
}

ResTest::~ResTest() {
    // The facade goes first, while the pools and the engine it uses still exist. The static pools
    // are emptied next, then the engine's bundles are unloaded.
    res::ResourceManager::DestroySingleton();
    res::ResourceManager::m_AssetBundleLoader.reset();
    res::BundlePool::Reset();
    res::ResourceData::ClearPool();
    res::ResourceUtils::m_RecycleObjectBundleDataQueue.clear();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::AssetBundle::ReleaseUnused();
    // The installed handler captures this fixture, so it must be replaced before the fixture's
    // members are destroyed.
    com::Log::plugin::log::BaseLogSystem::OnOutput = previousOutput_;
    scope.reset();
    eng.reset();
}

void ResTest::Frame(double seconds) {
    clock->Advance(seconds);
    eng->Step();
    // The tick receives whole milliseconds with the fraction cut off, so the default frame of 1/60
    // s passes 16.
    facade().Tick(static_cast<uint32_t>(seconds * 1000));
}

void ResTest::WriteBundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& assets) {
    engine::BundleWriter w(name);
    for (auto& [path, text] : assets) w.Add(path, std::vector<uint8_t>(text.begin(), text.end()));
    w.WriteTo(dir / name);
}

size_t ResTest::JobOf(const std::string& bundle) const {
    const std::string file = access->File(bundle);
    // Counting down finds the newest job first, which matters when a bundle has been requested
    // repeatedly. Testing before the decrement lets the unsigned index reach 0 without wrapping.
    for (size_t i = manual->jobCount(); i-- > 0;)
        if (manual->job(i).description().find(file) != std::string::npos) return i;
    throw std::runtime_error("no load was started for the bundle " + bundle);
}

void ResTest::SetBundleProgress(const std::string& bundle, float progress) {
    manual->SetProgress(JobOf(bundle), progress);
}

void ResTest::FinishBundle(const std::string& bundle) { manual->Finish(JobOf(bundle)); }

std::vector<LogLine> ResTest::TakeLog(Log_Type type) {
    std::vector<LogLine> out;
    // The whole log is taken and only one type is returned, so lines of other types are lost to
    // later calls. A test that needs both must take the unfiltered log.
    for (auto& line : TakeLog())
        if (line.type == type) out.push_back(line);
    return out;
}

void ResTest::Expect(int index) {
    facade().RegisterCallBack(index, [this](int i, const res::ObjectPtr& obj) {
        reported.push_back(std::to_string(i) + ":" + (obj ? obj->Name() : "null"));
    });
}

void ResTest::ExpectArray(int index) {
    facade().RegisterArrayCallBack(index, [this](int i, const std::vector<res::ObjectPtr>& objs) {
        std::string text = std::to_string(i) + ":";
        // Names are joined by commas in the order delivered, so request 5 with two objects gives
        // "5:R,L". A null object is written as "null" and keeps its place.
        for (size_t k = 0; k < objs.size(); ++k) text += (k ? "," : "") + (objs[k] ? objs[k]->Name() : "null");
        reported.push_back(text);
    });
}

}  // namespace res_test
