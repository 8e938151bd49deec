/*
 * Rebuilds the table and the parallel list of records from the bundle registry, and uses a pressed
 * row's number as the index into that list.
 */
#include "res/debug/DebugUI_UsedAssetBundle.h"

#include <string>

#include "res/debug/ResDebuger.h"
#include "res/records/BundlePool.h"

namespace com::tolva::plugin::res {

DebugUI_UsedAssetBundle::DebugUI_UsedAssetBundle(ResDebuger& owner) : DebugUI_ListBase(owner) {
    list.AddTitle("AssetBundle", 200);
    list.AddTitle("Bundle RefCnt", 80);
    list.AddTitle("Detail", 80);
    list.AddRowClickedListener([this](int row, int) {
        if (row >= 0 && static_cast<size_t>(row) < bundles.size()) owner_.ShowAbPkgDetail(bundles[row]->BundleName());
    });
}

void DebugUI_UsedAssetBundle::Refresh() {
    list.ClearRowData();
    bundles.clear();
    for (const auto& [name, record] : BundlePool::m_vBundleDataDic()) {
        // Skipped records enter neither list. A row and its record are added together, which keeps
        // row n and bundles[n] the same bundle.
        if (!record || !record->Bundle()) continue;
        list.AddRow({record->BundleName(), std::to_string(record->RefCount()), "Detail"});
        bundles.push_back(record);
    }
}

}  // namespace com::tolva::plugin::res
