/*
 * Runs the overlay as a component that points at one current view. The Show functions create a
 * view when first needed and switch the pointer to it; Update refreshes that view on a timer and
 * OnGUI draws it. The views hold a reference back to this object and call the same Show functions
 * from their buttons.
 */
#include "res/debug/ResDebuger.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/gui/Gui.h"
#include "res/debug/DebugUI_AbPkgDetail.h"
#include "res/debug/DebugUI_Main.h"
#include "res/debug/DebugUI_ObjectAssetBundle.h"
#include "res/debug/DebugUI_UnusedAssetBundle.h"
#include "res/debug/DebugUI_UsedAssetBundle.h"
#include "res/facade/ResourceManager.h"

namespace com::tolva::plugin::res {

ResDebuger::ResDebuger() = default;
ResDebuger::~ResDebuger() {
    // The check keeps an older instance from clearing the pointer to a newer one.
    if (m_ResDebuger == this) m_ResDebuger = nullptr;
}

ResDebuger* ResDebuger::GetInstance() {
    if (m_ResDebuger && m_ResDebuger->IsAlive()) return m_ResDebuger;
    auto object = engine::SceneObject::Create("ResDebuger");
    object->DontDestroyOnLoad();
    m_ResDebuger = object->AddComponent<ResDebuger>().get();
    return m_ResDebuger;
}

void ResDebuger::Install() {
    // Only the handler is stored here; the scene object is made when the handler first runs.
    ResourceManager::DebugerHandler = [](bool visible) { GetInstance()->Show(visible); };
}

void ResDebuger::OnDestroy() {
    if (m_ResDebuger == this) m_ResDebuger = nullptr;
}

// Hiding also returns to the main view, so the overlay reopens there.
void ResDebuger::Show(bool visible) {
    m_DebugShow = visible;
    ShowMain();
}

void ResDebuger::ShowMain() {
    if (!m_DebugUI_Main) m_DebugUI_Main = std::make_unique<DebugUI_Main>(*this);
    m_DebugUI_Main->Refresh();
    m_DebugUI = m_DebugUI_Main.get();
}

// Opening a list does not refresh it; its rows are filled by the timed refresh or the button.
void ResDebuger::ShowUsedAssetBundlewView() {
    if (!m_UsedAssetBundleView) m_UsedAssetBundleView = std::make_unique<DebugUI_UsedAssetBundle>(*this);
    m_DebugUI = m_UsedAssetBundleView.get();
}

void ResDebuger::ShowUnusedAssetBundlewView() {
    if (!m_UnusedAssetBundleView) m_UnusedAssetBundleView = std::make_unique<DebugUI_UnusedAssetBundle>(*this);
    m_DebugUI = m_UnusedAssetBundleView.get();
}

void ResDebuger::ShowObjectAssetBundleView() {
    if (!m_ObjectAssetBundleView) m_ObjectAssetBundleView = std::make_unique<DebugUI_ObjectAssetBundle>(*this);
    m_DebugUI = m_ObjectAssetBundleView.get();
}

void ResDebuger::ShowAbPkgDetail(const std::string& bundleName) {
    if (!m_AbPkgDetailView) m_AbPkgDetailView = std::make_unique<DebugUI_AbPkgDetail>(*this);
    // One detail view serves all bundles, so its name is replaced at each opening.
    m_AbPkgDetailView->bundleName = bundleName;
    m_DebugUI = m_AbPkgDetailView.get();
}

void ResDebuger::Update() {
    const auto now = static_cast<float>(engine::Engine::Current().time().realtimeSinceStartup());
    // After a refresh at 10.0 seconds, 10.9 and exactly 11.0 are skipped, while 11.1 refreshes.
    if (now - m_LastUpdateTime <= 1) return;
    if (m_DebugUI) m_DebugUI->Refresh();
    m_LastUpdateTime = now;
}

void ResDebuger::OnGUI() {
    if (!m_DebugShow || !m_DebugUI) return;
    engine::Engine::Current().gui().Box({90, 25, 600, 300});
    m_DebugUI->Draw();
}

}  // namespace com::tolva::plugin::res
