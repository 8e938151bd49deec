#pragma once
// The record of one asynchronous request: what was asked for, what was loaded and made, and
// the request index the caller received. A request is a set request when it was made with an
// array of configurations (`isSet`); then the ...Array fields hold one slot per path, in
// request order. Records are recycled through a first-in first-out pool.
#include <cstdint>
#include <memory>
#include <vector>

#include "res/facade/BundleResConfig.h"
#include "res/facade/ResDefine.h"
#include "res/records/ObjectBundleData.h"
#include "res/records/RecycleQueue.h"

namespace com::tolva::plugin::res {

class ResourceData;
using ResourceDataPtr = std::shared_ptr<ResourceData>;

class ResourceData {
public:
    ObjectPtr asset;
    std::vector<ObjectPtr> assetArray;
    // What the callback receives: the instance (instantiate request) or the asset (load request).
    ObjectPtr sceneObject;
    std::vector<ObjectPtr> sceneObjectArray;
    ObjectBundleDataPtr obData;
    std::vector<ObjectBundleDataPtr> obDataArray;
    std::shared_ptr<IResConfig> config;  // a single request; not necessarily a bundle configuration
    std::vector<std::shared_ptr<BundleResConfig>> configArray;
    bool isSet = false;  // configArray is present
    bool isInstantiate = false;
    bool isActive = false;
    int32_t index = -1;

    // The oldest pooled record, or a new one; marked valid.
    static ResourceDataPtr InstantiateResourceData();
    // Resets the record and returns it to the pool; nothing for null.
    static void RecycleResourceData(const ResourceDataPtr& record);
    static void ClearPool();
    static size_t PoolSize() { return m_RecycleResourceDataQueue.size(); }

    // The reset of RecycleResourceData without pooling. sceneObject and sceneObjectArray are
    // left as they are: every request sets them before they are read.
    ResourceData& Release();
    // The flight reference: one on each per-asset record of the request.
    void IncrRef();
    void DecrRef();
    bool isValid() const { return m_Valid; }
    ResourceData& Valided() {
        m_Valid = true;
        return *this;
    }

private:
    bool m_Valid = false;
    static inline RecycleQueue<ResourceDataPtr> m_RecycleResourceDataQueue;
};

}  // namespace com::tolva::plugin::res
