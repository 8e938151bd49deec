#include "tools/HeadlessConsent.h"

#include "app/bootstrap/Privacys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"

namespace corvane::tools {

void HeadlessConsent::Update() {
    if (answered_) return;
    auto panel = engine::Engine::Current().scenes().Find("Canvas/CommonUIParents/PrivacysUI");
    if (!panel || !panel->activeInHierarchy()) return;
    auto privacys = panel->GetComponent<Privacys>();
    if (!privacys || !privacys->m_CallFuns) return;  // not waiting for an answer yet
    answered_ = true;
    engine::Engine::Current().log().Message(answer_ == Answer::Accept ? "consent: accepted (--consent accept)"
                                                                      : "consent: declined (--consent decline)");
    if (answer_ == Answer::Accept)
        privacys->Gest();
    else
        privacys->OnExitApp();
}

}  // namespace corvane::tools
