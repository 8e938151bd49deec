/*
 * Lays out the shared table and handles the two buttons above it, leaving their effects to the
 * virtual Back and RefreshPressed.
 */
#include "res/debug/DebugUI_ListBase.h"

#include "platform/engine/Engine.h"
#include "platform/engine/gui/Gui.h"
#include "res/debug/ResDebuger.h"

namespace com::tolva::plugin::res {

DebugUI_ListBase::DebugUI_ListBase(ResDebuger& owner) : owner_(owner) {
    list.SetPosition(100, 100);
    list.SetRowHeight(18);
    list.SetTitleHeight(20);
}

void DebugUI_ListBase::Back() { owner_.ShowMain(); }

void DebugUI_ListBase::Draw() {
    auto& gui = engine::Engine::Current().gui();
    if (gui.Button({100, 50, 100, 20}, "Back")) {
        Back();
        // Back has switched the owner's current view, so this one stops drawing for the pass.
        return;
    }
    if (gui.Button({200, 50, 100, 20}, "Refresh")) RefreshPressed();
    list.Draw();
}

}  // namespace com::tolva::plugin::res
