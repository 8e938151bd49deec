#pragma once
// The privacy consent panel. Accepting runs the stored action once the setting is written;
// declining quits the application. The panel's buttons are found by the paths in its fields
// ("okButton", "exitButton") and wired to Gest / OnExitApp when it wakes.
#include <functional>
#include <memory>

#include "platform/engine/Component.h"

namespace engine::ui {
class Button;
}

class Privacys : public engine::Component {
public:
    std::function<void()> m_CallFuns;

    void SetOkAction(std::function<void()> action) { m_CallFuns = std::move(action); }
    void Gest();
    void OnExitApp();

    void ReadFields(const engine::ComponentFields& f) override;
    void Awake() override;

    static constexpr const char* kConsentKey = "User_Privce_Prox1";

private:
    std::shared_ptr<engine::ui::Button> okButton_;
    std::shared_ptr<engine::ui::Button> exitButton_;
};
