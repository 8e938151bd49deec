/*
 * Keeps the objects and instances taken from one bundle in step with a reference count that its
 * users move. Load fills the loaded map, the end of an asset's last instance shifts its path to
 * the released map, and CleanBundleData later drops either the released paths or, at count 0, the
 * whole record. Until that cleanup a released object can still be handed out again, which is why
 * releasing and forgetting are separate steps.
 */
#include "res/records/BundleData.h"

#include <algorithm>

#include "platform/engine/Object.h"
#include "res/facade/ResLog.h"
#include "res/loader/BundleResourceLoader.h"
#include "res/records/BundlePool.h"

namespace com::tolva::plugin::res {

namespace {

std::string BundleText(const std::shared_ptr<engine::AssetBundle>& bundle) {
    return bundle ? bundle->bundleName() : std::string();
}

}  // namespace

void BundleData::SetBundle(std::shared_ptr<engine::AssetBundle> bundle) {
    if (bundle == m_Bundle) return;
    m_Bundle = std::move(bundle);
    // Assigning null keeps the count, so repeated loads that give nothing go on adding up.
    if (m_Bundle) ReloadCount = 0;
}

void BundleData::DecrRef() {
    // Testing before the decrement keeps this method from leaving a negative count, which
    // CleanBundleData, comparing with exactly 0, would not take as unreferenced.
    if (m_RefCount <= 0) {
        m_RefCount = 0;
        ResLog::Error("引用计数出错！！！{0} {1} {2}", m_RefCount, m_BundleName, BundleText(m_Bundle));
        return;
    }
    --m_RefCount;
}

void BundleData::IncrRefSceneObject(const ObjectPtr& instance, const ObjectPtr& asset) {
    if (m_vInstanceGoAssetMap.count(instance) != 0) {
        ResLog::Error("IncrRefSceneObject error ");
        return;
    }
    m_vInstanceGoAssetMap.emplace(instance, asset);
    // Both maps must be filled together, because DestroySceneObject goes from instance to asset
    // and then to the asset's list. With instances A and B of one asset, destroying A leaves {B}
    // and the asset loaded; destroying B empties the list and releases the asset.
    m_vInstanceGoMap[asset].push_back(instance);
}

void BundleData::DestroyResource(const ObjectPtr& asset) {
    // The map is keyed by path, so finding an object takes a scan. It stops at the first match,
    // and has to: extract invalidates the iterator that the loop would advance.
    for (auto it = m_vLoadedResObjDic.begin(); it != m_vLoadedResObjDic.end(); ++it) {
        if (it->second != asset) continue;
        // The entry moves over as it is (no copy); an entry already released stays as it was.
        auto entry = m_vLoadedResObjDic.extract(it);
        ResLog::Info("卸载资源:{0} {1} ", m_BundleName, entry.key());
        if (m_vRemoveResObjDic.count(entry.key()) == 0) m_vRemoveResObjDic.insert(std::move(entry));
        return;
    }
}

void BundleData::DestroySceneObject(const ObjectPtr& instance) {
    auto found = m_vInstanceGoAssetMap.find(instance);
    if (found == m_vInstanceGoAssetMap.end()) {
        ResLog::Error("DestroySceneObject error,can not find sceneobject ");
        return;
    }
    const ObjectPtr asset = found->second;
    auto list = m_vInstanceGoMap.find(asset);
    if (list == m_vInstanceGoMap.end()) {
        ResLog::Error("DestroySceneObject error,can not find asset map ");
        return;
    }
    auto& instances = list->second;
    instances.erase(std::remove(instances.begin(), instances.end(), instance), instances.end());
    if (instances.empty()) DestroyResource(asset);
    engine::Object::Destroy(instance);
    // The instance -> asset entry stays until this record's next cleanup.
}

ObjectPtr BundleData::Load(const std::string& assetPath, const LoadAssetType& loadType) {
    if (!m_Bundle) {
        ResLog::Error("Bundle不存在@！！！！{0} {1} ", m_BundleName, assetPath);
        return nullptr;
    }
    if (assetPath.empty()) {
        ResLog::Error("name不存在@！！！！{0} {1} ", m_BundleName, assetPath);
        return nullptr;
    }
    // The path alone is the key here; loadType matters only when the engine has to load.
    if (auto it = m_vLoadedResObjDic.find(assetPath); it != m_vLoadedResObjDic.end()) return it->second;
    if (auto it = m_vRemoveResObjDic.find(assetPath); it != m_vRemoveResObjDic.end()) {
        // Loaded again before the cleanup: the same object, now in both maps.
        m_vLoadedResObjDic.emplace(assetPath, it->second);
        return it->second;
    }
    ObjectPtr asset = m_Bundle->LoadAsset(assetPath, loadType);
    if (!asset) {
        ResLog::Error("{0} 资源不存在 {1} ！！！", m_BundleName, assetPath);
        return nullptr;
    }
    // The path was absent at the lookups above, so this fails only if it was recorded during the
    // LoadAsset call. The earlier entry then stays, while the caller gets the new object.
    if (!m_vLoadedResObjDic.emplace(assetPath, asset).second)
        ResLog::Warn("{0} 资源被多次加载:: {1} ！！！", m_BundleName, assetPath);
    return asset;
}

bool BundleData::ReloadAsync() {
    if (m_Bundle) {
        m_Bundle->Unload(true);
        m_Bundle.reset();
    }
    BundleResourceLoader* loader = BundleResourceLoader::Instance;
    m_BundleRequest = loader ? loader->LoadBundleAsync(m_BundleName) : nullptr;
    // Failure shows only as a null BundleRequest. SceneLoader::BundleReady then finds neither
    // bundle nor request on its next pass and calls this method again.
    if (!m_BundleRequest) ResLog::Error("Failed to Reload, BundleName{0}", m_BundleName);
    return true;
}

void BundleData::CleanBundleData() {
    if (m_RefCount == 0) {
        m_vLoadedResObjDic.clear();
        m_vRemoveResObjDic.clear();
        m_vInstanceGoAssetMap.clear();
        m_vInstanceGoMap.clear();
        if (m_Bundle) {
            ResLog::Info("1卸载资源Bundle:{0}", m_BundleName);
            m_Bundle->Unload(true);
            m_Bundle.reset();
        }
        m_BundleRequest.reset();
        // This comes last because the pool may hold the last reference to this record; no member
        // may be touched afterwards.
        BundlePool::RemoveBundleData(m_BundleName);
        return;
    }
    if (m_vRemoveResObjDic.empty()) return;
    for (auto& [path, asset] : m_vRemoveResObjDic)
        ResLog::Info("卸载资源:BundleName:{0} ,asset path:{1} ", m_BundleName, path);
    m_vRemoveResObjDic.clear();
}

}  // namespace com::tolva::plugin::res
