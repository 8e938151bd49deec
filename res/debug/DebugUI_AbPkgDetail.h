#pragma once
// The detail view of one bundle: it keeps the name it was opened for, and shows one column
// header, "BundleName ", with no rows. "Back" returns to the used-bundle list; "Refresh" does
// nothing.
#include <string>

#include "res/debug/DebugUI_ListBase.h"

namespace com::tolva::plugin::res {

class DebugUI_AbPkgDetail : public DebugUI_ListBase {
public:
    std::string bundleName;

    explicit DebugUI_AbPkgDetail(ResDebuger& owner);
    void Refresh() override {}

protected:
    void Back() override;
    void RefreshPressed() override {}
};

}  // namespace com::tolva::plugin::res
