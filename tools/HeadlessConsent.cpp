/*
 * Looks for the consent panel on each update until it is active with its callback set, then calls
 * the panel's own accept or decline method once and stays idle from then on.
 */
#include "tools/HeadlessConsent.h"

#include "app/bootstrap/AppMainManager.h"
#include "app/bootstrap/Privacys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"

namespace corvane::tools {

Privacys* WaitingConsentPanel() {
    auto panel = engine::Engine::Current().scenes().Find(AppMainManager::kPanelPath);
    if (!panel || !panel->activeInHierarchy()) return nullptr;
    auto privacys = panel->GetComponent<Privacys>();
    if (!privacys || !privacys->m_CallFuns) return nullptr;  // not waiting for an answer yet
    return privacys.get();
}

void HeadlessConsent::Update() {
    if (answered_) return;
    Privacys* privacys = WaitingConsentPanel();
    if (!privacys) return;
    // Set before the call, so that a panel still showing on a later update is not answered twice.
    answered_ = true;
    engine::Engine::Current().log().Message(answer_ == Answer::Accept ? "consent: accepted (--consent accept)"
                                                                      : "consent: declined (--consent decline)");
    if (answer_ == Answer::Accept)
        privacys->Gest();
    else
        privacys->OnExitApp();
}

}  // namespace corvane::tools
