/*
 * Defines the abstract interface through which the facade drives a loader. Synchronous calls hand
 * back the object at once; asynchronous ones return an index, and the result arrives later through
 * a callback that carries the same index. The callbacks are plain fields, which the facade fills
 * before it calls Init.
 */
#pragma once
// The contract both loaders fulfil (bundle-backed and without bundles). A loader reports
// finished requests and scene progress through the three callbacks the facade sets.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/SceneManager.h"
#include "res/facade/IResConfig.h"
#include "res/facade/ResourceCallback.h"
#include "res/facade/ResourcePriority.h"

namespace com::tolva::plugin::res {

using ResConfigPtr = std::shared_ptr<IResConfig>;
using ResConfigArray = std::vector<ResConfigPtr>;

class ResourceLoader {
public:
    // The facade holds its loader as a unique_ptr to this base, so deletion has to be virtual.
    virtual ~ResourceLoader() = default;

    ResourceCallback::DelegateResourceCallBack ResourceCallBack;
    ResourceCallback::DelegateResourceArrayCallBack ResourceArrayCallBack;
    ResourceCallback::DelegateSceneLoadedCallback SceneLoadedCallBack;

    virtual void Init() = 0;
    virtual void Release() = 0;
    virtual void Tick(uint32_t uDeltaTimeMS) = 0;
    virtual ObjectPtr LoadResource(const ResConfigPtr& rc) = 0;
    virtual ObjectPtr InstantiateSceneObject(const ResConfigPtr& rc, bool isActive) = 0;
    virtual void LoadSceneAsync(const ResConfigPtr& res, engine::LoadSceneMode mode) = 0;
    virtual void StopLoading(int index) = 0;
    // In the bundle loader the two values are sequence keys within one pipe, not the request
    // indices returned below.
    virtual bool LoadingQueueReplace(int priority, uint64_t srcIndex, uint64_t destIndex) = 0;
    // Request index, or -1 when refused.
    virtual int InstantiateSceneObjectAsync(const ResConfigPtr& rc, bool isActive, int priority) = 0;
    virtual int LoadResourceAsync(const ResConfigPtr& rc, int priority) = 0;
    virtual int InstantiateSceneObjectAsync(const ResConfigArray& rcArray, bool isActive, int priority) = 0;
    virtual int LoadResourceAsync(const ResConfigArray& rcArray, int priority) = 0;
    virtual void DestroyResource(const ObjectPtr& obj) = 0;
    virtual void DestorySceneObject(const ObjectPtr& obj) = 0;
    // These three do nothing unless a loader overrides them.
    virtual void MemClean() {}
    virtual void ForceMemClean() {}
    virtual void ForceAsyncEnd() {}
};

}  // namespace com::tolva::plugin::res
