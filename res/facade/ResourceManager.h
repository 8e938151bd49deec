#pragma once
// The single entry point through which the host loads assets and scenes.
//
// It owns one loader, chosen at Init (bundle-backed, or the loader without bundles), turns
// resource ids and asset paths into request configurations through four providers its user
// installs, routes each finished asynchronous request to the callbacks registered under its
// index, forwards scene progress to the one scene callback, and is ticked once per rendered
// frame, keeping the frame safe from anything the loader throws.
//
// An asynchronous request: the caller gets an index (-1 when the id, path or configuration is
// unknown or the loader refused), registers its callback under it in the same frame, and a
// later tick runs and forgets the callback. Stopped or failed requests are never reported.
//
// Main thread only; callbacks run inside Tick.
#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/EngineServices.h"
#include "res/editor/IEditorAssetSource.h"
#include "res/facade/ResourceCallback.h"
#include "res/facade/ResourceLoader.h"
#include "res/files/IAssetBundlerLoader.h"

namespace com::tolva::plugin::res {

class ResourceManager {
public:
    using DelegateIdToPath = std::function<std::optional<std::string>(int resID)>;
    using DelegateIdToPathArray =
        std::function<std::optional<std::vector<std::string>>(const std::vector<int>& resIDArray)>;
    using DelegateGetResConfig = std::function<ResConfigPtr(const std::string& resPath)>;
    using DelegateGetResConfigArray =
        std::function<std::optional<ResConfigArray>(const std::vector<std::string>& resPathArray)>;
    using DelegateResourceCallBack = ResourceCallback::DelegateResourceCallBack;
    using DelegateResourceArrayCallBack = ResourceCallback::DelegateResourceArrayCallBack;
    using DelegateSceneLoadedCallback = ResourceCallback::DelegateSceneLoadedCallback;

    // The one facade of the current engine (each engine has its own), made at first access; it
    // goes with its engine.
    static ResourceManager& Singleton();
    // Drops the current engine's facade (and its loader); the next access makes a new one. For
    // hosts that start over, and tests.
    static void DestroySingleton();

    // Bundle file access every bundle load goes through; installed before Init. Like the
    // field below, one per engine.
    static inline engine::PerEngine<struct AssetBundleLoaderField, std::shared_ptr<IAssetBundlerLoader>>
        m_AssetBundleLoader;
    // Where the loader without bundles takes its assets from; installed before Init(false).
    // Without one every request of that loader fails.
    static inline engine::PerEngine<struct EditorAssetSourceField, std::shared_ptr<IEditorAssetSource>>
        m_EditorAssetSource;
    // Makes the loader without bundles instead of the EditorResourceLoader over
    // m_EditorAssetSource, when set (tests put a loader of their own here).
    static inline std::function<std::unique_ptr<ResourceLoader>()> EditorLoaderFactory;
    // Shows or hides the resource debugger overlay; installed by the overlay's code.
    static inline std::function<void(bool visible)> DebugerHandler;

    DelegateIdToPath IdToPath;
    DelegateIdToPathArray IdToPathArray;
    DelegateGetResConfig GetResConfig;
    DelegateGetResConfigArray GetResConfigArray;
    std::function<void()> MemCleanCallBack;

    // Set-up and life cycle.
    void Init(bool useBundle);
    void Tick(uint32_t uDeltaTimeMS);
    void Release();
    bool IsUseBundle() const { return m_UseBundle; }
    void ShowDebuger(bool visible);
    ResourceLoader* Loader() const { return m_ResourceLoader.get(); }

    // Callback registration. An index already present keeps its callback.
    void RegisterCallBack(int index, DelegateResourceCallBack callBack);
    void RegisterDontDestroyCallBack(int index, DelegateResourceCallBack callBack);
    void RegisterArrayCallBack(int index, DelegateResourceArrayCallBack callBack);
    void RegisterArrayDontDestroyCallBack(int index, DelegateResourceArrayCallBack callBack);  // logs a repeat
    void RegisterSceneLoadedCallBack(DelegateSceneLoadedCallback callBack);

    // Synchronous requests: null when the id or path cannot be mapped.
    ObjectPtr LoadResource(int resID);
    ObjectPtr LoadResource(const std::string& resPath);
    ObjectPtr InstantiateSceneObject(int resID, bool isActive);
    ObjectPtr InstantiateSceneObject(const std::string& resPath, bool isActive);
    void LoadSceneAsync(int resID, engine::LoadSceneMode mode);
    void LoadSceneAsync(const std::string& resPath, engine::LoadSceneMode mode);

    // Asynchronous requests: the request index, or -1.
    int LoadResourceAsync(int resID, int priority);
    int LoadResourceAsync(const std::string& resPath, int priority);
    int LoadResourceAsync(const std::string& resPath, LoadAssetType loadType, int priority);
    int InstantiateSceneObjectAsync(int resID, bool isActive, int priority);
    int InstantiateSceneObjectAsync(const std::string& resPath, bool isActive, int priority);
    int LoadResourceAsync(const std::vector<int>& resIDArray, int priority);
    int InstantiateSceneObjectAsync(const std::vector<int>& resIDArray, bool isActive, int priority);
    int LoadResourceAsync(const std::vector<std::string>& resPathArray, int priority);
    int LoadResourceAsync(const std::vector<std::string>& resPathArray, LoadAssetType loadType, int priority);
    int InstantiateSceneObjectAsync(const std::vector<std::string>& resPathArray, bool isActive, int priority);

    // Release and control.
    void DestroyResource(const ObjectPtr& asset);
    void DestroyResourceArray(const std::vector<ObjectPtr>* objArray);
    void DestorySceneObject(const ObjectPtr& obj);
    void DestorySceneObjectArray(const std::vector<ObjectPtr>* objArray);
    void StopLoading(int index);
    bool LoadingQueueReplace(int priority, uint64_t srcIndex, uint64_t destIndex);
    void OnMemClean();
    void ForceMemClean();
    void ForceAsyncEnd();

    // The loader's callbacks.
    void DefaultResourceCallBack(int index, const ObjectPtr& obj);
    void DefaultResourceArrayCallBack(int index, const std::vector<ObjectPtr>& objArray);
    void DefaultSceneLoadedCallBack(const std::string& sceneName, ResourceCallback::LoadSceneState state,
                                    float progress, int errorCode);

    size_t PendingCallbackCount() const {
        return m_vResourceCallBackDic.size() + m_vDontDestroyResourceCallBackDic.size() +
               m_vResourceArrayCallBackDic.size() + m_vDontDestroyResourceArrayCallBackDic.size();
    }

private:
    ResourceLoader& Loaded() const;
    ResConfigPtr Config(const std::string& resPath) const;
    std::optional<ResConfigArray> Configs(const std::vector<std::string>& resPathArray) const;
    std::optional<std::vector<std::string>> Paths(const std::vector<int>& resIDArray) const;
    std::optional<std::string> Path(int resID) const;

    std::unique_ptr<ResourceLoader> m_ResourceLoader;
    bool m_UseBundle = false;
    // The tables' entries come and go with every request; their nodes are recycled here.
    std::pmr::unsynchronized_pool_resource m_CallbackMemory;
    std::pmr::unordered_map<int, DelegateResourceCallBack> m_vResourceCallBackDic{&m_CallbackMemory};
    std::pmr::unordered_map<int, DelegateResourceCallBack> m_vDontDestroyResourceCallBackDic{&m_CallbackMemory};
    std::pmr::unordered_map<int, DelegateResourceArrayCallBack> m_vResourceArrayCallBackDic{&m_CallbackMemory};
    std::pmr::unordered_map<int, DelegateResourceArrayCallBack> m_vDontDestroyResourceArrayCallBackDic{
        &m_CallbackMemory};
    DelegateSceneLoadedCallback m_vSceneLoadedCallback;
    int32_t renderedFrame = -1;  // -1: the first tick always runs
};

}  // namespace com::tolva::plugin::res
