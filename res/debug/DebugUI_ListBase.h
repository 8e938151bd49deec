#pragma once
// What the debugger's list views share: their table at (100, 100) with 18-pixel rows under
// 20-pixel headers, the bundle records shown (row for row, where the view lists bundles), and
// the "Back" (100, 50) and "Refresh" (200, 50) buttons.
#include <vector>

#include "res/debug/GUI_ListView.h"
#include "res/debug/IDebugUI.h"
#include "res/records/BundleData.h"

namespace com::tolva::plugin::res {

class ResDebuger;

class DebugUI_ListBase : public IDebugUI {
public:
    GUI_ListView list;
    std::vector<BundleDataPtr> bundles;

    void Draw() override;

protected:
    explicit DebugUI_ListBase(ResDebuger& owner);
    // Where "Back" leads.
    virtual void Back();
    // What "Refresh" does; the refresh step by default.
    virtual void RefreshPressed() { Refresh(); }
    ResDebuger& owner_;
};

}  // namespace com::tolva::plugin::res
