#include "res/debug/DebugUI_UnusedAssetBundle.h"

#include <string>

#include "res/debug/ResDebuger.h"
#include "res/facade/ResLog.h"

namespace com::tolva::plugin::res {

DebugUI_UnusedAssetBundle::DebugUI_UnusedAssetBundle(ResDebuger& owner) : DebugUI_ListBase(owner) {
    list.AddTitle("AssetBundle", 200);
    list.AddTitle("Bundle RefCnt", 100);
    list.AddRowClickedListener([this](int row, int column) { RowClicked(row, column); });
}

void DebugUI_UnusedAssetBundle::Refresh() {
    list.ClearRowData();
    bundles.clear();
}

void DebugUI_UnusedAssetBundle::RowClicked(int row, int column) {
    // The rows and `bundles` are kept row for row; a row without a record is ignored.
    if (row < 0 || static_cast<size_t>(row) >= bundles.size() || !bundles[row]) return;
    const std::string name = bundles[row]->BundleName();
    ResLog::Error("row " + std::to_string(row) + "  column " + std::to_string(column) + "  " + name);
    owner_.ShowAbPkgDetail(name);
}

}  // namespace com::tolva::plugin::res
