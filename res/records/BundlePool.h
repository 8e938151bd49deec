#pragma once
// The current engine's registry of bundle records (by bundle name), of per-asset records by the
// asset objects they count, and of per-asset records by the instances the loader made; each
// engine has its own, made at first use and gone with the engine. The bundle registry has room
// for 15000 bundles. Main thread only.
#include <memory_resource>
#include <string>
#include <unordered_map>

#include "res/records/BundleData.h"
#include "res/records/ObjectBundleData.h"

namespace com::tolva::plugin::res {

class BundlePool {
public:
    using BundleMap = std::unordered_map<std::string, BundleDataPtr>;
    // Assets enter and leave this registry with every load and release: its nodes are recycled.
    using ObjectRecordMap = std::pmr::unordered_map<ObjectPtr, ObjectBundleDataPtr>;

    // A name already registered keeps its record.
    static void AddBundleData(const std::string& bundleName, const BundleDataPtr& record);
    // An unknown name logs an error.
    static void RemoveBundleData(const std::string& bundleName);
    static bool ContainBundleData(const std::string& bundleName);
    // Null for an unknown name; callers ask ContainBundleData first.
    static BundleDataPtr GetBundleData(const std::string& bundleName);

    // Cleans every bundle record (see BundleData::CleanBundleData), then asks the engine to
    // release unused assets; nothing waits for that.
    static void ClearUnuseAsset();
    // Empties the bundle registry and unloads every bundle with its loaded objects. The
    // instance and asset registries are left as they are.
    static void Release();

    // Instances the loader made. Adding one twice is the caller's error (std::logic_error).
    static void AddObjectBundleDataSceneObj(const ObjectPtr& instance, const ObjectBundleDataPtr& record);
    static void RemoveObjectBundleDataBySceneObj(const ObjectPtr& instance);
    static bool FindSceneObjBundleDataBySceneObj(const ObjectPtr& instance);
    static ObjectBundleDataPtr GetObjectBundleDataBySceneObj(const ObjectPtr& instance);

    // Handed-out assets and the records that count them; same rules.
    static void AddObjectBundleDataByAsset(const ObjectPtr& asset, const ObjectBundleDataPtr& record);
    static void RemoveObjectBundleDataByAsset(const ObjectPtr& asset);
    static bool FindSceneObjBundleDataByAsset(const ObjectPtr& asset);
    static ObjectBundleDataPtr GetObjectBundleDataByAsset(const ObjectPtr& asset);

    static const BundleMap& m_vBundleDataDic() { return Bundles(); }
    static const ObjectRecordMap& m_vSceneObjBundleDataDic() { return Instances(); }
    static const ObjectRecordMap& m_vAssetObjectBundleDataDic() { return Assets(); }

    // Empties all three registries without unloading anything: for hosts that start over, and tests.
    static void Reset();

private:
    static BundleMap& Bundles();
    static ObjectRecordMap& Instances();
    static ObjectRecordMap& Assets();
};

}  // namespace com::tolva::plugin::res
