#pragma once
// The record of one asset path in use: the bundle that holds the asset (the main bundle) and
// the bundles that bundle needs. Its own count may go below 0 (reported, not corrected); every
// change of it is passed on to the main bundle and each dependency bundle.
//
// Records are pooled (ResourceUtils); `Valid` tells a handed-out record from a pooled one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "res/records/BundleData.h"

namespace com::tolva::plugin::res {

class ObjectBundleData {
public:
    const std::string& Key() const { return m_Key; }
    void SetKey(std::string key) { m_Key = std::move(key); }
    int32_t RefCount() const { return m_RefCount; }
    const BundleDataPtr& MainBundle() const { return mainBundle; }
    void SetMainBundle(BundleDataPtr bundle) { mainBundle = std::move(bundle); }
    const std::vector<BundleDataPtr>& DependBundleList() const { return m_DependBundleList; }

    // Appends the bundle (the name is not kept).
    void AddDepBundleData(const std::string& name, BundleDataPtr bundle);
    void ClearDepBundleData() { m_DependBundleList.clear(); }

    void IncrRef();
    void DecrRef();
    void IncrRefSceneObject(const ObjectPtr& instance, const ObjectPtr& asset);
    void DestroyResource(const ObjectPtr& asset);
    void DestroySceneObject(const ObjectPtr& instance);
    // The main bundle's load, after reporting every dependency bundle that is gone.
    ObjectPtr Load(const std::string& assetPath, const LoadAssetType& loadType);

    ObjectBundleData& Valided() {
        m_Valid = true;
        return *this;
    }
    // Back to the pooled state: count 0, no bundles, no key, invalid.
    ObjectBundleData& Release();
    bool isValid() const { return m_Valid; }

private:
    std::string m_Key;
    int32_t m_RefCount = 0;
    BundleDataPtr mainBundle;
    std::vector<BundleDataPtr> m_DependBundleList;
    bool m_Valid = false;
};

using ObjectBundleDataPtr = std::shared_ptr<ObjectBundleData>;

}  // namespace com::tolva::plugin::res
