/*
 * Sets up the single column of the detail view and sends "Back" to the used-bundle list instead of
 * the main view.
 */
#include "res/debug/DebugUI_AbPkgDetail.h"

#include "res/debug/ResDebuger.h"

namespace com::tolva::plugin::res {

DebugUI_AbPkgDetail::DebugUI_AbPkgDetail(ResDebuger& owner) : DebugUI_ListBase(owner) {
    list.AddTitle("BundleName ", 500);
}

void DebugUI_AbPkgDetail::Back() { owner_.ShowUsedAssetBundlewView(); }

}  // namespace com::tolva::plugin::res
