#pragma once
// The component through which the bootstrap and the scripts use the resource subsystem.
//
// In its first frame it builds the bundle file access over a new FileManager, installs it and
// the four request providers in the resource facade and initialises the facade with bundles
// (when a direct asset source is installed in the facade instead, as `corvane run --source`
// does, it initialises the facade without bundles and the providers ask that source);
// every frame after that it ticks the facade. Script loads report back through one script
// function, LoadResourceAsyncCallBack(code, id, result), with a LoadType code; host code gets
// a load with a plain callback. Main thread only; callbacks run inside the facade's tick.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneManager.h"
#include "platform/lua/LuaFunction.h"
#include "res/facade/ResourceLoader.h"
#include "res/files/AssetBundlerLoader.h"
#include "res/script/LoadType.h"

namespace Pevrin {

class ResourceManager : public engine::Component {
public:
    using ObjectPtr = com::tolva::plugin::res::ObjectPtr;
    using LoadAssetType = com::tolva::plugin::res::LoadAssetType;
    using ResConfigPtr = com::tolva::plugin::res::ResConfigPtr;
    using ResConfigArray = com::tolva::plugin::res::ResConfigArray;
    using ObjectArrayAction = std::function<void(const std::vector<ObjectPtr>&)>;

    // Set by the scripts; receives (code, request id, result).
    engine::lua::LuaFunction LoadResourceAsyncCallBack;
    // Run once the subsystem is set up (kept afterwards).
    std::function<void()> ResourceInitialedFinbished;
    std::shared_ptr<com::tolva::plugin::res::AssetBundlerLoader> mAssetBundleLoader;
    bool isInitialed = false;
    // Milliseconds from 1970-01-01 00:00:00 (local time) to the previous frame; 0 at first.
    double lastTime = 0;

    // Always true, also when a content source is run directly: the scripts behave as packed.
    static bool useBundle() { return true; }

    // Runs `initOK` at once when already initialised, else at the end of the first frame's
    // set-up (replacing an earlier one).
    void Initialize(std::function<void()> initOK);

    // Host-side load: `func` gets a one-element array with the asset (null when it is not an
    // engine object or the path is unknown; the unknown case is reported inside this call).
    // Always 0.
    int LoadAsset(const std::string& abName, ObjectArrayAction func, LoadAssetType loadType, int priority);
    // Script-side loads at the default priority; results reach LoadResourceAsyncCallBack with
    // LoadType::LoadResourceAsync and `idIndex`.
    void LoadAsset(int idIndex, const std::string& abName, LoadAssetType loadType);
    void LoadAsset(int idIndex, const std::vector<std::string>& abName, LoadAssetType loadType);
    // Starts a scene load; a finished load reaches the script function with
    // LoadType::LoadResourceSceneAsync and `idIndex`. Always null.
    std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(const std::string& resPath, int idIndex,
                                                           engine::LoadSceneMode mode);
    // Whether the bundle manifest names a bundle for `path` (false before the first frame), or
    // the direct asset source has it.
    bool Exists(const std::string& path);

    // Notifications to the scripts only; nothing else happens.
    void MemClean();
    void ForceMemClean();
    void ForceAsyncEnd();
    // A full memory cleanup at the facade's next tick.
    void MemCleanUp();

    // The providers installed in the facade.
    static std::optional<std::string> IdToPath(int resID);
    static std::optional<std::vector<std::string>> IdToPathArray(const std::vector<int>& resIDArray);
    ResConfigPtr GetResConfig(const std::string& path);
    // One configuration per path, as GetResConfig builds it; none when any path is unknown.
    std::optional<ResConfigArray> GetResConfigArray(const std::vector<std::string>& resPathArray);

    void Awake() override;
    void Update() override;

private:
    void SetUp();
    int Request(const std::string& abName, LoadAssetType loadType, int priority);
    // Callbacks left in the process-wide facade hold the component weakly.
    std::weak_ptr<ResourceManager> Self();
    // Calls the script function with these arguments when it is set.
    template <class... A>
    void Report(const A&... args) {
        if (!LoadResourceAsyncCallBack.empty()) LoadResourceAsyncCallBack.Invoke(args...);
    }
};

}  // namespace Pevrin
