#include "res/records/BundlePool.h"

#include <stdexcept>
#include <vector>

#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/Resources.h"
#include "res/facade/ResLog.h"

namespace com::tolva::plugin::res {

namespace {

std::string ObjectText(const ObjectPtr& object) {
    return object ? "\"" + object->Name() + "\" (#" + std::to_string(object->InstanceId()) + ")" : "null";
}

}  // namespace

BundlePool::BundleMap& BundlePool::Bundles() {
    static BundleMap* bundles = [] {
        auto* m = new BundleMap();  // lives for the process: records may be touched at exit
        m->reserve(15000);
        return m;
    }();
    return *bundles;
}

namespace {

std::pmr::memory_resource* RegistryMemory() {
    static auto* memory = new std::pmr::unsynchronized_pool_resource();  // main thread only
    return memory;
}

}  // namespace

BundlePool::ObjectRecordMap& BundlePool::Instances() {
    static auto* instances = new ObjectRecordMap(RegistryMemory());
    return *instances;
}

BundlePool::ObjectRecordMap& BundlePool::Assets() {
    static auto* assets = new ObjectRecordMap(RegistryMemory());
    return *assets;
}

void BundlePool::AddBundleData(const std::string& bundleName, const BundleDataPtr& record) {
    Bundles().emplace(bundleName, record);
}

void BundlePool::RemoveBundleData(const std::string& bundleName) {
    auto it = Bundles().find(bundleName);
    if (it == Bundles().end()) {
        ResLog::Error("Cann't find bundle from pool ,bundleName {0}", bundleName);
        return;
    }
    BundleDataPtr keep = std::move(it->second);  // the caller may be this very record
    Bundles().erase(it);
}

bool BundlePool::ContainBundleData(const std::string& bundleName) { return Bundles().count(bundleName) != 0; }

BundleDataPtr BundlePool::GetBundleData(const std::string& bundleName) {
    auto it = Bundles().find(bundleName);
    return it == Bundles().end() ? nullptr : it->second;
}

void BundlePool::ClearUnuseAsset() {
    std::vector<std::string> names;
    names.reserve(Bundles().size());
    for (auto& [name, record] : Bundles()) names.push_back(name);
    for (const std::string& name : names) {
        BundleDataPtr record = GetBundleData(name);
        if (record) record->CleanBundleData();
    }
    engine::Resources::UnloadUnusedAssets();
}

void BundlePool::Release() {
    Bundles().clear();
    engine::AssetBundle::UnloadAllAssetBundles(true);
}

void BundlePool::AddObjectBundleDataSceneObj(const ObjectPtr& instance, const ObjectBundleDataPtr& record) {
    if (!Instances().emplace(instance, record).second)
        throw std::logic_error("BundlePool: the instance " + ObjectText(instance) + " is already registered");
}

void BundlePool::RemoveObjectBundleDataBySceneObj(const ObjectPtr& instance) { Instances().erase(instance); }

bool BundlePool::FindSceneObjBundleDataBySceneObj(const ObjectPtr& instance) {
    return Instances().count(instance) != 0;
}

ObjectBundleDataPtr BundlePool::GetObjectBundleDataBySceneObj(const ObjectPtr& instance) {
    auto it = Instances().find(instance);
    return it == Instances().end() ? nullptr : it->second;
}

void BundlePool::AddObjectBundleDataByAsset(const ObjectPtr& asset, const ObjectBundleDataPtr& record) {
    if (!Assets().emplace(asset, record).second)
        throw std::logic_error("BundlePool: the asset " + ObjectText(asset) + " is already registered");
}

void BundlePool::RemoveObjectBundleDataByAsset(const ObjectPtr& asset) { Assets().erase(asset); }

bool BundlePool::FindSceneObjBundleDataByAsset(const ObjectPtr& asset) { return Assets().count(asset) != 0; }

ObjectBundleDataPtr BundlePool::GetObjectBundleDataByAsset(const ObjectPtr& asset) {
    auto it = Assets().find(asset);
    return it == Assets().end() ? nullptr : it->second;
}

void BundlePool::Reset() {
    Bundles().clear();
    Instances().clear();
    Assets().clear();
}

}  // namespace com::tolva::plugin::res
