#pragma once
// The second login-flow helper: four register pages, one shown at a time; page 1 when first
// enabled.
#include <array>
#include <memory>

#include "platform/engine/SceneObject.h"
#include "ui/panels/ScreenPanel.h"

class LoginScrpits2 : public ScreenPanel {
public:
    std::shared_ptr<engine::SceneObject> register_sceneObjecs1, register_sceneObjecs2, register_sceneObjecs3,
        register_sceneObjecs4;

    LoginScrpits2();
    void showPage2() { ShowPage(2); }
    void showPage3() { ShowPage(3); }
    void showPage4() { ShowPage(4); }

    void OnEnable() override;
    // register_sceneObjecs1 .. register_sceneObjecs4 (object paths)
    void ReadFields(const engine::ComponentFields& fields) override;

private:
    // Shows page `page` (1..4) and hides the other three.
    void ShowPage(int page);
};
