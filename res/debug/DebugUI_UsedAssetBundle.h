#pragma once
// The loaded bundles with their reference counts: one row per registered bundle record whose
// bundle has arrived (records still loading are left out), in the registry's order. Pressing
// any cell of a row opens the detail view for that row's bundle.
#include "res/debug/DebugUI_ListBase.h"

namespace com::tolva::plugin::res {

class DebugUI_UsedAssetBundle : public DebugUI_ListBase {
public:
    explicit DebugUI_UsedAssetBundle(ResDebuger& owner);
    void Refresh() override;
};

}  // namespace com::tolva::plugin::res
