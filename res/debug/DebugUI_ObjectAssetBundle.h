#pragma once
// The instances the loader made that still exist, each with the bundle its asset came from.
// Instances destroyed without the loader keep their registry entry but are not listed.
// Pressing a cell does nothing.
#include "res/debug/DebugUI_ListBase.h"

namespace com::tolva::plugin::res {

class DebugUI_ObjectAssetBundle : public DebugUI_ListBase {
public:
    explicit DebugUI_ObjectAssetBundle(ResDebuger& owner);
    void Refresh() override;
};

}  // namespace com::tolva::plugin::res
