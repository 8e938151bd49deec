/*
 * Drives four register pages through one method, ShowPage, which the three registered operations
 * and the first enable call with a page number.
 */
#include "ui/panels/LoginScrpits2.h"

#include <string>

#include "platform/engine/ComponentFields.h"

LoginScrpits2::LoginScrpits2() {
    AddOperation("showPage2", [this] { showPage2(); });
    AddOperation("showPage3", [this] { showPage3(); });
    AddOperation("showPage4", [this] { showPage4(); });
}

void LoginScrpits2::OnEnable() {
    if (FirstEnable()) ShowPage(1);
}

void LoginScrpits2::ShowPage(int page) {
    // The order here must match the names below, since one index picks both the object and its
    // name for the warning.
    const std::array<std::shared_ptr<engine::SceneObject>*, 4> pages = {&register_sceneObjecs1, &register_sceneObjecs2,
                                                                        &register_sceneObjecs3, &register_sceneObjecs4};
    const char* names[] = {"register_sceneObjecs1", "register_sceneObjecs2", "register_sceneObjecs3",
                           "register_sceneObjecs4"};
    // Sets all four pages each time, so the previous page need not be remembered: page 2 activates
    // only index 1.
    for (int i = 0; i < 4; ++i) Show(*pages[static_cast<size_t>(i)], i + 1 == page, names[i]);
}

void LoginScrpits2::ReadFields(const engine::ComponentFields& f) {
    const std::array<std::shared_ptr<engine::SceneObject>*, 4> pages = {&register_sceneObjecs1, &register_sceneObjecs2,
                                                                        &register_sceneObjecs3, &register_sceneObjecs4};
    // Builds the field names from the index, so index 0 reads "register_sceneObjecs1".
    for (int i = 0; i < 4; ++i)
        if (auto o = f.Object("register_sceneObjecs" + std::to_string(i + 1))) *pages[static_cast<size_t>(i)] = o;
}
