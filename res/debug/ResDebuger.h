#pragma once
// The resource debugger overlay: lists what the resource subsystem holds right now (loaded
// bundles with their reference counts, live instances with the bundle each came from), drawn
// with the immediate-mode GUI over the game. The resource facade's ShowDebuger(visible) switches
// it (Install() connects the two). It only reads the records; it changes nothing in them.
//
// Each GUI pass, while shown, it draws a box at (90, 25) of 600 x 300 and the current view.
// Each frame, once more than a second of real time has passed, the current view refreshes,
// shown or not. Views are made on first use and kept.
#include <memory>

#include "platform/engine/Component.h"
#include "res/debug/IDebugUI.h"

namespace com::tolva::plugin::res {

class DebugUI_Main;
class DebugUI_UsedAssetBundle;
class DebugUI_UnusedAssetBundle;
class DebugUI_ObjectAssetBundle;
class DebugUI_AbPkgDetail;

class ResDebuger : public engine::Component {
public:
    static inline ResDebuger* m_ResDebuger = nullptr;

    bool m_DebugShow = false;
    IDebugUI* m_DebugUI = nullptr;
    std::unique_ptr<DebugUI_Main> m_DebugUI_Main;
    std::unique_ptr<DebugUI_UsedAssetBundle> m_UsedAssetBundleView;
    std::unique_ptr<DebugUI_UnusedAssetBundle> m_UnusedAssetBundleView;
    std::unique_ptr<DebugUI_ObjectAssetBundle> m_ObjectAssetBundleView;
    std::unique_ptr<DebugUI_AbPkgDetail> m_AbPkgDetailView;
    float m_LastUpdateTime = 0;

    ResDebuger();
    ~ResDebuger() override;

    // The instance; the first call makes it on a new scene object "ResDebuger" that survives
    // scene changes (and so does a call after that object was destroyed).
    static ResDebuger* GetInstance();
    // Makes the resource facade's ShowDebuger show and hide this overlay.
    static void Install();

    void Show(bool visible);
    void ShowMain();
    void ShowUsedAssetBundlewView();
    void ShowUnusedAssetBundlewView();
    void ShowObjectAssetBundleView();
    void ShowAbPkgDetail(const std::string& bundleName);

    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;
};

}  // namespace com::tolva::plugin::res
