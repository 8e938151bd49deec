/*
 * Switches the material on a tree of graphics. SetGray does the work for a given object, Gray
 * applies it to the component's own, and Awake does so when the field read by ReadFields is set,
 * so the fields have to be read before the component wakes.
 */
#include "ui/GrayCCGroupMgr.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/ComponentSearch.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Shader.h"

void GrayCCGroupMgr::SetGray(engine::SceneObject* group, bool gray) {
    if (!engine::Alive(group)) return;
    auto material = gray ? GetGrayMat() : nullptr;
    for (auto& g : engine::GetComponentsInChildren<engine::ui::Graphic>(*group, true)) g->SetMaterial(material);
}

std::shared_ptr<engine::ui::Material> GrayCCGroupMgr::GetGrayMat() {
    // One material serves every group. A failed shader lookup is not remembered, so the next call
    // tries again.
    if (grayMat) return grayMat;
    auto shader = engine::ui::Shader::Find(kGrayShader);
    if (!shader) {
        engine::Engine::Current().log().Message("null");
        return nullptr;
    }
    grayMat = engine::ui::Material::Create(shader->Name());
    return grayMat;
}

void GrayCCGroupMgr::ReadFields(const engine::ComponentFields& f) { grayAtStart_ = f.Get<bool>("Gray", false); }

void GrayCCGroupMgr::Awake() {
    if (grayAtStart_) Gray(true);
}
