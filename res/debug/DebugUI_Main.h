#pragma once
// The debugger's first view: "Refresh", the buttons to the bundle and object lists, and the
// counts of bundle records (registered ones, loading or loaded).
#include <cstddef>

#include "res/debug/IDebugUI.h"

namespace com::tolva::plugin::res {

class ResDebuger;

class DebugUI_Main : public IDebugUI {
public:
    explicit DebugUI_Main(ResDebuger& owner) : owner_(owner) {}
    void Draw() override;
    // Counts the bundle records registered in the pool.
    void Refresh() override;
    size_t usedCount() const { return used_; }
    size_t unusedCount() const { return unused_; }

private:
    ResDebuger& owner_;
    size_t used_ = 0;
    size_t unused_ = 0;
};

}  // namespace com::tolva::plugin::res
