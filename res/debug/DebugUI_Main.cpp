/*
 * Draws the start view from counts stored by the last Refresh, so the labels show a snapshot and
 * not the registry's live size.
 */
#include "res/debug/DebugUI_Main.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/gui/Gui.h"
#include "res/debug/ResDebuger.h"
#include "res/records/BundlePool.h"

namespace com::tolva::plugin::res {

void DebugUI_Main::Refresh() {
    used_ = BundlePool::m_vBundleDataDic().size();
    // The unused count is taken from the same registry: nothing tracks unused bundles apart.
    unused_ = BundlePool::m_vBundleDataDic().size();
}

void DebugUI_Main::Draw() {
    auto& gui = engine::Engine::Current().gui();
    if (gui.Button({100, 50, 100, 20}, "Refresh")) Refresh();
    // The owner switches views by pointer and keeps this object, so the rest of this Draw still
    // runs after a press and the chosen view appears from the next GUI pass.
    if (gui.Button({100, 100, 200, 20}, "AllAssetBundle")) owner_.ShowUsedAssetBundlewView();
    if (gui.Button({300, 100, 200, 20}, "AllUnsedAssetBundle")) owner_.ShowUnusedAssetBundlewView();
    if (gui.Button({500, 100, 200, 20}, "AllObject")) owner_.ShowObjectAssetBundleView();
    gui.Label({100, 150, 500, 20}, "All UsedAssetBundle count : " + std::to_string(used_));
    gui.Label({100, 180, 500, 20}, "All UnusedAssetBundle count : " + std::to_string(unused_));
}

}  // namespace com::tolva::plugin::res
