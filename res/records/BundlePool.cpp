/*
 * Finds shared records through three hash maps that belong to whichever engine is current, so the
 * same static call reaches other data under another engine. Bundle records are entered once per
 * name and leave one by one when their own cleanup finds them unreferenced, a sweep that
 * ClearUnuseAsset drives. The two object maps change only through explicit add, remove and reset
 * calls, and do not touch any reference count themselves.
 */
#include "res/records/BundlePool.h"

#include <stdexcept>
#include <vector>

#include "platform/engine/EngineServices.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/Resources.h"
#include "res/facade/ResLog.h"

namespace com::tolva::plugin::res {

namespace {

std::string ObjectText(const ObjectPtr& object) {
    return object ? "\"" + object->Name() + "\" (#" + std::to_string(object->InstanceId()) + ")" : "null";
}

}  // namespace

namespace {

// The current engine's registries (each engine has its own). Asset and instance records enter
// and leave with every load and release: their nodes are recycled by a pool of their own.
struct RecordRegistry {
    // Reserving up front means that no insertion rehashes the map until it holds more than 15000
    // records.
    RecordRegistry() { bundles.reserve(15000); }
    // Declared before the two maps that allocate from it: members are destroyed in reverse order,
    // so the maps can still give their nodes back to it.
    std::pmr::unsynchronized_pool_resource memory;  // main thread only
    BundlePool::BundleMap bundles;
    BundlePool::ObjectRecordMap instances{&memory};
    BundlePool::ObjectRecordMap assets{&memory};
};

// Looked up on every call and not cached, since the current engine can differ from one call to the
// next.
RecordRegistry& Registry() { return engine::EngineServices::OfCurrent().Get<RecordRegistry>(); }

}  // namespace

BundlePool::BundleMap& BundlePool::Bundles() { return Registry().bundles; }
BundlePool::ObjectRecordMap& BundlePool::Instances() { return Registry().instances; }
BundlePool::ObjectRecordMap& BundlePool::Assets() { return Registry().assets; }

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
    // The names are copied first because CleanBundleData may erase its own entry, which would
    // invalidate an iterator over the map. With a, b and c registered and b at count 0, b leaves
    // the map during its turn and c is still reached from the list.
    std::vector<std::string> names;
    names.reserve(Bundles().size());
    for (auto& [name, record] : Bundles()) names.push_back(name);
    for (const std::string& name : names) {
        // This local reference keeps the record alive while it removes itself from the pool; a
        // name that has gone since the copy gives null and is skipped.
        BundleDataPtr record = GetBundleData(name);
        if (record) record->CleanBundleData();
    }
    // Runs after the sweep, so that objects the records have just let go of can count as unused.
    engine::Resources::UnloadUnusedAssets();
}

void BundlePool::Release() {
    Bundles().clear();
    engine::AssetBundle::UnloadAllAssetBundles(true);
}

void BundlePool::AddObjectBundleDataSceneObj(const ObjectPtr& instance, const ObjectBundleDataPtr& record) {
    // When this throws, the record registered first is still in place.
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

// Drops only the registries' own references; records held elsewhere live on with their counts
// unchanged.
void BundlePool::Reset() {
    Bundles().clear();
    Instances().clear();
    Assets().clear();
}

}  // namespace com::tolva::plugin::res
