/*
 * Spreads one asset's reference count over the bundles it needs, and sends its instance and
 * release bookkeeping to the main bundle alone, the one whose Load produces the asset. The bundles
 * must be set before the first IncrRef and stay the same until the matching DecrRef, or their
 * counts drift apart.
 */
#include "res/records/ObjectBundleData.h"

#include "res/facade/ResLog.h"
#include "res/records/BundlePool.h"

namespace com::tolva::plugin::res {

void ObjectBundleData::AddDepBundleData(const std::string& /*name*/, BundleDataPtr bundle) {
    m_DependBundleList.push_back(std::move(bundle));
}

void ObjectBundleData::IncrRef() {
    // With a main bundle and two dependencies, one call adds 1 to this count and to each of the
    // three bundles. A bundle listed twice gains 2 and loses 2 again in DecrRef.
    ++m_RefCount;
    if (mainBundle) mainBundle->IncrRef();
    for (const BundleDataPtr& dep : m_DependBundleList) {
        if (!dep) {
            ResLog::Error("IncrRef关联资源丢失????");
            continue;
        }
        dep->IncrRef();
    }
}

void ObjectBundleData::DecrRef() {
    --m_RefCount;
    if (m_RefCount < 0) ResLog::Error("资源引用计数小于0 ??");
    if (mainBundle) mainBundle->DecrRef();
    for (const BundleDataPtr& dep : m_DependBundleList) {
        if (!dep) {
            ResLog::Error("DecrRef关联资源丢失????");
            continue;
        }
        dep->DecrRef();
    }
}

void ObjectBundleData::IncrRefSceneObject(const ObjectPtr& instance, const ObjectPtr& asset) {
    if (mainBundle) mainBundle->IncrRefSceneObject(instance, asset);
}

void ObjectBundleData::DestroyResource(const ObjectPtr& asset) {
    if (mainBundle) mainBundle->DestroyResource(asset);
}

void ObjectBundleData::DestroySceneObject(const ObjectPtr& instance) {
    if (mainBundle) mainBundle->DestroySceneObject(instance);
}

ObjectPtr ObjectBundleData::Load(const std::string& assetPath, const LoadAssetType& loadType) {
    // A lost dependency is only logged; the main bundle's load still goes ahead.
    for (const BundleDataPtr& dep : m_DependBundleList) {
        if (!dep) continue;
        // Gone: dropped from the pool by a cleanup (a later request made a new record), or not loaded.
        const bool registered =
            BundlePool::ContainBundleData(dep->BundleName()) && BundlePool::GetBundleData(dep->BundleName()) == dep;
        if (!registered || !dep->Bundle())
            ResLog::Error("依赖包丢失， DependBundle:{0}, Load asset: {1} ", dep->BundleName(), assetPath);
    }
    return mainBundle ? mainBundle->Load(assetPath, loadType) : nullptr;
}

ObjectBundleData& ObjectBundleData::Release() {
    // The count is zeroed without telling the bundles, so every IncrRef must have had its DecrRef
    // before; otherwise CleanBundleData would not find them at 0.
    m_RefCount = 0;
    mainBundle.reset();
    m_Key.clear();
    m_DependBundleList.clear();
    m_Valid = false;
    return *this;
}

}  // namespace com::tolva::plugin::res
