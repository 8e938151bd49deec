#pragma once
// The unused-bundle list. Nothing records which bundles are unused, so its refresh only empties
// the list and it shows no rows; pressing a row (were there one) logs it as an error and opens
// the detail view for its bundle.
#include "res/debug/DebugUI_ListBase.h"

namespace com::tolva::plugin::res {

class DebugUI_UnusedAssetBundle : public DebugUI_ListBase {
public:
    explicit DebugUI_UnusedAssetBundle(ResDebuger& owner);
    void Refresh() override;
    void RowClicked(int row, int column);
};

}  // namespace com::tolva::plugin::res
