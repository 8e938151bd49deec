/*
 * Hands out per-asset records, reusing pooled ones first, and issues request indices from one
 * process-wide counter.
 */
#include "res/records/ResourceUtils.h"

#include <limits>
#include <stdexcept>

#include "platform/engine/text/Format.h"

namespace com::tolva::plugin::res {

ObjectBundleDataPtr ResourceUtils::NewObjectBundleData() {
    ObjectBundleDataPtr record = m_RecycleObjectBundleDataQueue.empty() ? std::make_shared<ObjectBundleData>()
                                                                        : m_RecycleObjectBundleDataQueue.pop();
    record->Valided();
    return record;
}

void ResourceUtils::DeleteObjectBundleData(ObjectBundleDataPtr& record) {
    // A count of 1 means that only the caller's reference is left. A record also registered in
    // BundlePool has at least 2, so it just loses the caller's reference.
    if (record && record.use_count() == 1) {
        record->Release();
        m_RecycleObjectBundleDataQueue.push(std::move(record));
    }
    record.reset();
}

BundleDataPtr ResourceUtils::InstantiateBundleData() { return std::make_shared<BundleData>(); }

// The addition is unsigned because signed overflow is undefined: 2147483647 becomes 2147483648,
// which converts to -2147483648 and leads to the throw.
int32_t ResourceUtils::GetCounter() {
    // Wraps like the 32-bit counter it is; a negative result means it has run out.
    m_nIndexCounter = static_cast<int32_t>(static_cast<uint32_t>(m_nIndexCounter) + 1u);
    if (m_nIndexCounter < 0)
        throw std::overflow_error(engine::text::Format("GetCounter Resource Totals > {0}  ??????????????????",
                                                       std::numeric_limits<int32_t>::max()));
    return m_nIndexCounter;
}

}  // namespace com::tolva::plugin::res
