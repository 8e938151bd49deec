/*
 * Registers three operations by name and switches between the login, register and story objects.
 */
#include "ui/panels/LoginScrpits1.h"

#include "platform/engine/ComponentFields.h"

LoginScrpits1::LoginScrpits1() {
    AddOperation("ShowRegisters", [this] { ShowRegisters(); });
    AddOperation("ClosesRegisters", [this] { ClosesRegisters(); });
    AddOperation("ShowjuQing", [this] { ShowjuQing(); });
}

void LoginScrpits1::OnEnable() {
    if (!FirstEnable()) return;
    Show(login_sceneObjecs, true, "login_sceneObjecs");
    ClosesRegisters();
}

void LoginScrpits1::ShowjuQing() {
    auto juqing = juqing_sceneObjecs;  // this object may hold it: keep it before going inactive
    sceneObject().SetActive(false);
    Show(juqing, true, "juqing_sceneObjecs");
}

void LoginScrpits1::ReadFields(const engine::ComponentFields& f) {
    // A path that yields no object leaves the reference as it was; if that is null, Show warns
    // when it is used instead of failing here.
    if (auto o = f.Object("login_sceneObjecs")) login_sceneObjecs = o;
    if (auto o = f.Object("register_sceneObjecs")) register_sceneObjecs = o;
    if (auto o = f.Object("juqing_sceneObjecs")) juqing_sceneObjecs = o;
}
