/*
 * Recycles request records and passes each request's flight reference on to its per-asset records.
 * DecrRef has to run before a record is recycled, because Release drops the very pointers it
 * walks.
 */
#include "res/records/ResourceData.h"

namespace com::tolva::plugin::res {

ResourceDataPtr ResourceData::InstantiateResourceData() {
    ResourceDataPtr record =
        m_RecycleResourceDataQueue.empty() ? std::make_shared<ResourceData>() : m_RecycleResourceDataQueue.pop();
    record->Valided();
    return record;
}

void ResourceData::RecycleResourceData(const ResourceDataPtr& record) {
    if (!record) return;
    // The reset happens before pooling because InstantiateResourceData only marks a record valid
    // and clears nothing.
    record->Release();
    m_RecycleResourceDataQueue.push(record);
}

void ResourceData::ClearPool() { m_RecycleResourceDataQueue.clear(); }

ResourceData& ResourceData::Release() {
    m_Valid = false;
    asset.reset();
    assetArray.clear();  // cleared, not freed: a recycled record reuses the room
    obData.reset();
    obDataArray.clear();
    config.reset();
    configArray.clear();
    isSet = false;
    isInstantiate = false;
    isActive = false;
    index = -1;
    return *this;
}

void ResourceData::IncrRef() {
    if (obData) obData->IncrRef();
    // Single and set requests share this code: whichever of obData and obDataArray is unused is
    // null or empty, and empty slots are skipped.
    for (auto& record : obDataArray)
        if (record) record->IncrRef();
}

void ResourceData::DecrRef() {
    if (obData) obData->DecrRef();
    for (auto& record : obDataArray)
        if (record) record->DecrRef();
}

}  // namespace com::tolva::plugin::res
