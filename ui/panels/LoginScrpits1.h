#pragma once
// The first login-flow helper: when first enabled it shows the login page and hides the
// register page; ShowjuQing hides its own object and shows the story page.
#include <memory>

#include "platform/engine/SceneObject.h"
#include "ui/panels/ScreenPanel.h"

class LoginScrpits1 : public ScreenPanel {
public:
    std::shared_ptr<engine::SceneObject> login_sceneObjecs, register_sceneObjecs, juqing_sceneObjecs;

    LoginScrpits1();
    void ShowRegisters() { Show(register_sceneObjecs, true, "register_sceneObjecs"); }
    void ClosesRegisters() { Show(register_sceneObjecs, false, "register_sceneObjecs"); }
    void ShowjuQing();

    void OnEnable() override;
    // login_sceneObjecs, register_sceneObjecs, juqing_sceneObjecs (object paths)
    void ReadFields(const engine::ComponentFields& fields) override;
};
