/*
 * Connects the panel's two buttons to accepting and declining. The action must be set before the
 * user accepts, since accepting without one does nothing.
 */
#include "app/bootstrap/Privacys.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/ui/Button.h"

void Privacys::ReadFields(const engine::ComponentFields& f) {
    okButton_ = f.ComponentOf<engine::ui::Button>("okButton");
    exitButton_ = f.ComponentOf<engine::ui::Button>("exitButton");
}

void Privacys::Awake() {
    std::weak_ptr<Privacys> self = std::static_pointer_cast<Privacys>(shared_from_this());
    // A field that named no button leaves a null pointer, and that choice is then not wired.
    if (okButton_)
        okButton_->onClick.AddListener([self] {
            if (auto p = self.lock(); p && p->IsAlive()) p->Gest();
        });
    if (exitButton_)
        exitButton_->onClick.AddListener([self] {
            if (auto p = self.lock(); p && p->IsAlive()) p->OnExitApp();
        });
}

void Privacys::Gest() {
    if (!m_CallFuns) return;  // nothing to start: the consent is not recorded either
    engine::Engine::Current().settings().SetInt(kConsentKey, 1);
    sceneObject().SetActive(false);
    // Runs a local copy, so the action may replace m_CallFuns without destroying the function
    // being executed.
    auto action = m_CallFuns;
    action();
}

void Privacys::OnExitApp() { engine::Engine::Current().application().Quit(); }
