#pragma once
// The pool of per-asset records and the counter that issues request indices.
#include <cstdint>

#include "res/records/ObjectBundleData.h"
#include "res/records/RecycleQueue.h"

namespace com::tolva::plugin::res {

class ResourceUtils {
public:
    static inline RecycleQueue<ObjectBundleDataPtr> m_RecycleObjectBundleDataQueue;
    // Last index issued; the first index is 0. It only grows for the life of the process.
    static inline int32_t m_nIndexCounter = -1;

    // The oldest pooled record, or a new one; marked valid.
    static ObjectBundleDataPtr NewObjectBundleData();
    // Gives the record up and clears the caller's reference. A record nothing else refers to is
    // reset and pooled; one that is still referred to (a loaded asset, an instance or another
    // request holds it) is left as it is and never handed out again.
    static void DeleteObjectBundleData(ObjectBundleDataPtr& record);
    static BundleDataPtr InstantiateBundleData();
    // The next request index. Once the counter has passed 2147483647 every call throws
    // std::overflow_error.
    static int32_t GetCounter();
};

}  // namespace com::tolva::plugin::res
