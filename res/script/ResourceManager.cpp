/*
 * Connects scripts and host code to the process-wide resource facade. The first Update runs SetUp,
 * which installs the asset access and the request providers, and from then on each Update ticks
 * the facade. A load passes its path to the facade, which can call back into GetResConfig to learn
 * the bundles behind it. The returned index is then used to register a callback, while -1 means
 * the request was refused and is answered at once. Results for scripts leave through
 * LoadResourceAsyncCallBack.
 */
#include "res/script/ResourceManager.h"

#include <chrono>
#include <ctime>

#include "platform/engine/SceneObject.h"
#include "res/facade/BundleResConfig.h"
#include "res/facade/EditorResConfig.h"
#include "res/facade/ResourceManager.h"
#include "res/facade/ResourcePriority.h"
#include "res/files/FileManager.h"

namespace Pevrin {

namespace res = com::tolva::plugin::res;

namespace {

// Looked up on each use and not stored, because the facade can outlive a component.
res::ResourceManager& Facade() { return res::ResourceManager::Singleton(); }

// Milliseconds from 1970-01-01 00:00:00 to the current local date-time.
double LocalMillisecondsSince1970() {
    // The zone offset is added to UTC time: at UTC+8, tm_gmtoff is 28800 seconds, so the result is
    // 28,800,000 ms ahead of UTC. A daylight saving change therefore shifts the value by a whole
    // step between two frames.
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto utcMs = std::chrono::duration<double, std::milli>(now.time_since_epoch()).count();
    return utcMs + double(local.tm_gmtoff) * 1000.0;
}

}  // namespace

// The component must survive scene changes, since its Update is what ticks the facade; destroyed
// with a scene, it would leave loads without progress.
void ResourceManager::Awake() { sceneObject().DontDestroyOnLoad(); }

// An empty function is ignored once set-up is done, but before that it replaces, and so clears,
// the stored one.
void ResourceManager::Initialize(std::function<void()> initOK) {
    if (isInitialed) {
        if (initOK) initOK();
        return;
    }
    ResourceInitialedFinbished = std::move(initOK);
}

void ResourceManager::Update() {
    // Set-up comes first so that the facade has its providers before its first tick, which follows
    // in the same frame.
    if (!isInitialed) SetUp();
    const double ms = LocalMillisecondsSince1970();
    // In the first frame lastTime is 0, so the delta is the whole time since 1970 and the cast
    // below keeps its low 32 bits: 1,700,000,000,000 ms passes as 3,487,918,080.
    const double delta = ms - lastTime;
    lastTime = ms;
    // A negative delta passes as its 32-bit two's complement; no loader reads the value.
    Facade().Tick(static_cast<uint32_t>(static_cast<int64_t>(delta)));
}

void ResourceManager::SetUp() {
    // Raised before the work, so an Initialize call made from within set-up runs its function at
    // once instead of replacing the stored one.
    isInitialed = true;
    // A host that runs a content source directly installs its asset source first; then there
    // are no bundles and no manifest.
    const bool bundles = !res::ResourceManager::m_EditorAssetSource;
    if (bundles) {
        mAssetBundleLoader = std::make_shared<res::AssetBundlerLoader>(std::make_unique<res::FileManager>());
        res::ResourceManager::m_AssetBundleLoader = mAssetBundleLoader;
    }
    // Providers go in before Init. The two id providers are static and need no component, while
    // the two path providers below go through a weak pointer.
    auto& facade = Facade();
    facade.IdToPath = &ResourceManager::IdToPath;
    facade.IdToPathArray = &ResourceManager::IdToPathArray;
    // The facade is process-wide and may outlive this component (a host that starts over):
    // a provider of a component that is gone knows no path.
    auto self = Self();
    facade.GetResConfig = [self](const std::string& path) -> ResConfigPtr {
        auto me = self.lock();
        return me ? me->GetResConfig(path) : nullptr;
    };
    facade.GetResConfigArray = [self](const std::vector<std::string>& paths) -> std::optional<ResConfigArray> {
        auto me = self.lock();
        return me ? me->GetResConfigArray(paths) : std::nullopt;
    };
    facade.Init(bundles);
    // Runs last, so the function finds the facade initialised and may start loads itself.
    if (ResourceInitialedFinbished) ResourceInitialedFinbished();
}

// Any id yields an empty text, not "none"; the array form below yields none.
std::optional<std::string> ResourceManager::IdToPath(int) { return std::string(); }

std::optional<std::vector<std::string>> ResourceManager::IdToPathArray(const std::vector<int>&) { return std::nullopt; }

ResourceManager::ResConfigPtr ResourceManager::GetResConfig(const std::string& path) {
    // A direct source has no bundles, so its configuration carries the path alone.
    if (auto& source = res::ResourceManager::m_EditorAssetSource)
        return source->Exists(path) ? std::make_shared<res::EditorResConfig>(path) : nullptr;
    if (!mAssetBundleLoader) return nullptr;
    auto bundle = mAssetBundleLoader->GetBundleName(path);
    if (!bundle) return nullptr;
    // The asset's own bundle comes first and its dependencies follow: an asset in "ui" that needs
    // "fonts" and "common" gives {"ui", "fonts", "common"}.
    std::vector<std::string> bundles{*bundle};
    for (auto& dep : mAssetBundleLoader->GetBundleDependencies(*bundle)) bundles.push_back(dep);
    return std::make_shared<res::BundleResConfig>(path, std::move(bundles));
}

std::optional<ResourceManager::ResConfigArray> ResourceManager::GetResConfigArray(
    const std::vector<std::string>& resPathArray) {
    // An empty list of paths gives an empty set, which is different from none.
    ResConfigArray configs;
    configs.reserve(resPathArray.size());
    for (auto& path : resPathArray) {
        auto rc = GetResConfig(path);
        if (!rc) return std::nullopt;  // one unknown path fails the whole set
        configs.push_back(std::move(rc));
    }
    return configs;
}

// Uses the same lookups as GetResConfig, in the same order, so both agree on which paths are
// known.
bool ResourceManager::Exists(const std::string& path) {
    if (auto& source = res::ResourceManager::m_EditorAssetSource) return source->Exists(path);
    return mAssetBundleLoader && mAssetBundleLoader->GetBundleName(path).has_value();
}

// A null type selects the facade's overload without a type. Callers must check the result for -1
// before registering a callback.
int ResourceManager::Request(const std::string& abName, LoadAssetType loadType, int priority) {
    return loadType ? Facade().LoadResourceAsync(abName, loadType, priority)
                    : Facade().LoadResourceAsync(abName, priority);
}

int ResourceManager::LoadAsset(const std::string& abName, ObjectArrayAction func, LoadAssetType loadType,
                               int priority) {
    const int index = Request(abName, loadType, priority);
    if (index == -1) {
        if (func) func({ObjectPtr()});
        return 0;
    }
    // Captures only the function, not the component, so this callback does not depend on the
    // component staying alive.
    Facade().RegisterCallBack(index, [func](int, const ObjectPtr& obj) {
        if (func) func({obj});
    });
    return 0;
}

void ResourceManager::LoadAsset(int idIndex, const std::string& abName, LoadAssetType loadType) {
    const int index = Request(abName, loadType, res::ResourcePriority_Def);
    if (index == -1) {
        // An unknown path is reported inside this call, so the script function can run before
        // LoadAsset returns.
        Report(LoadType::LoadResourceAsync, idIndex, ObjectPtr());
        return;
    }
    Facade().RegisterCallBack(index, [self = Self(), idIndex](int, const ObjectPtr& obj) {
        if (auto me = self.lock()) me->Report(LoadType::LoadResourceAsync, idIndex, obj);
    });
}

void ResourceManager::LoadAsset(int idIndex, const std::vector<std::string>& abName, LoadAssetType loadType) {
    const int index = loadType ? Facade().LoadResourceAsync(abName, loadType, res::ResourcePriority_Def)
                               : Facade().LoadResourceAsync(abName, res::ResourcePriority_Def);
    if (index == -1) {
        Report(LoadType::LoadResourceAsync, idIndex);  // two arguments only
        return;
    }
    // The whole set arrives in one report, as a list under a single idIndex.
    Facade().RegisterArrayCallBack(index, [self = Self(), idIndex](int, const std::vector<ObjectPtr>& objs) {
        if (auto me = self.lock()) me->Report(LoadType::LoadResourceAsync, idIndex, objs);
    });
}

std::shared_ptr<engine::AsyncOperation> ResourceManager::LoadSceneAsync(const std::string& resPath, int idIndex,
                                                                        engine::LoadSceneMode mode) {
    Facade().LoadSceneAsync(resPath, mode);
    // Every report of the scene loader comes in a later tick, so replacing the callback now
    // misses none. The scripts set their function before loading scenes.
    Facade().RegisterSceneLoadedCallBack(
        [self = Self(), idIndex](const std::string&, res::ResourceCallback::LoadSceneState state, float, int) {
            auto me = self.lock();
            // Progress and error reports are dropped here; the scripts hear only of a finished
            // scene.
            if (me && state == res::ResourceCallback::LoadSceneState::Finished)
                me->LoadResourceAsyncCallBack.Invoke(LoadType::LoadResourceSceneAsync, idIndex);
        });
    return nullptr;
}

// A shared_ptr must already own the component, as shared_from_this throws std::bad_weak_ptr
// otherwise; it cannot be used from a constructor.
std::weak_ptr<ResourceManager> ResourceManager::Self() {
    return std::static_pointer_cast<ResourceManager>(shared_from_this());
}

void ResourceManager::MemClean() { Report(LoadType::MemClean); }
void ResourceManager::ForceMemClean() { Report(LoadType::ForceMemClean); }
void ResourceManager::ForceAsyncEnd() { Report(LoadType::ForceAsyncEnd); }
// Unlike ForceMemClean above, this reaches the facade and sends the scripts no code.
void ResourceManager::MemCleanUp() { Facade().ForceMemClean(); }

}  // namespace Pevrin
