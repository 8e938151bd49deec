#pragma once
// The record of one asset bundle that has been asked for: the loaded bundle or the pending
// request for it, the assets taken out of it, the instances made from them, and the count of
// references held on it. A bundle is never unloaded when its count reaches 0; the next memory
// cleanup (CleanBundleData) unloads it together with every object loaded from it.
//
// Maps keyed by engine objects compare by identity; maps keyed by paths compare ordinally and
// case-sensitively. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AssetBundleCreateRequest.h"
#include "res/facade/ResDefine.h"

namespace com::tolva::plugin::res {

class BundleData {
public:
    virtual ~BundleData() = default;

    const std::string& BundleName() const { return m_BundleName; }
    void SetBundleName(std::string name) { m_BundleName = std::move(name); }
    const std::shared_ptr<engine::AssetBundleCreateRequest>& BundleRequest() const { return m_BundleRequest; }
    void SetBundleRequest(std::shared_ptr<engine::AssetBundleCreateRequest> request) {
        m_BundleRequest = std::move(request);
    }
    const std::shared_ptr<engine::AssetBundle>& Bundle() const { return m_Bundle; }
    // Assigning the bundle already held does nothing.
    void SetBundle(std::shared_ptr<engine::AssetBundle> bundle);
    int32_t RefCount() const { return m_RefCount; }

    void IncrRef() { ++m_RefCount; }
    // At 0 or less the count is set to 0 and the fault is logged; otherwise one less.
    virtual void DecrRef();

    // Records an instance made from `asset`; an instance recorded already is refused.
    void IncrRefSceneObject(const ObjectPtr& instance, const ObjectPtr& asset);
    // Moves the asset's path from the loaded map to the released map.
    void DestroyResource(const ObjectPtr& asset);
    // Forgets the instance (releasing its asset when it was the last one) and destroys it.
    void DestroySceneObject(const ObjectPtr& instance);
    // The asset at `assetPath`: the one in use or released since the last cleanup, else the
    // engine's load from the bundle. Null (with an error line) when there is no bundle, no
    // path, or no such asset.
    ObjectPtr Load(const std::string& assetPath, const LoadAssetType& loadType);
    // Unloads the bundle (with its objects) and starts loading it again. Always true.
    bool ReloadAsync();
    // Cleanup: at count 0 the record empties, unloads its bundle with its objects and leaves
    // the pool; above 0 it reports and forgets the released paths.
    void CleanBundleData();

    // How often the loader asked for this bundle again because a load gave nothing; reset
    // whenever a bundle arrives or a fresh load starts.
    int ReloadCount = 0;

    std::map<std::string, ObjectPtr> m_vLoadedResObjDic;                     // assets in use, by path
    std::map<std::string, ObjectPtr> m_vRemoveResObjDic;                     // released since the last cleanup
    std::unordered_map<ObjectPtr, ObjectPtr> m_vInstanceGoAssetMap;          // instance -> asset
    std::unordered_map<ObjectPtr, std::vector<ObjectPtr>> m_vInstanceGoMap;  // asset -> instances

private:
    std::string m_BundleName;
    std::shared_ptr<engine::AssetBundleCreateRequest> m_BundleRequest;
    std::shared_ptr<engine::AssetBundle> m_Bundle;
    int32_t m_RefCount = 0;
};

using BundleDataPtr = std::shared_ptr<BundleData>;

}  // namespace com::tolva::plugin::res
