/*
 * Tracks what has changed on a visible element and turns it into a mesh on demand. Setters mark
 * vertices or material dirty only on a real change; Rebuild then clears the marks and has
 * OnPopulateMesh refill the mesh if the vertices were dirty.
 */
#include "platform/engine/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/FieldReaders.h"

namespace engine::ui {

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    if (m == material_) return;
    material_ = std::move(m);
    SetMaterialDirty();
}

bool Graphic::Rebuild() {
    // Cleared even when the mesh is kept, because a new material alone needs no new geometry.
    materialDirty_ = false;
    if (!verticesDirty_) return false;
    // Cleared before OnPopulateMesh runs, so an override that marks the vertices dirty again gets
    // another rebuild next time.
    verticesDirty_ = false;
    mesh_.Clear();
    OnPopulateMesh(mesh_);
    ++rebuildCount_;
    return true;
}

RectTransform* Graphic::rectTransform() const { return sceneObject().GetComponent<RectTransform>().get(); }

Rect Graphic::GetPixelAdjustedRect() const {
    auto* rt = rectTransform();
    return rt ? rt->rect() : Rect{};
}

void Graphic::AddQuad(VertexHelper& vh, const Rect& r, Color c, Vec2 uvMin, Vec2 uvMax) {
    vh.AddUIVertexQuad({UIVertex{{r.x, r.y, 0}, c, {uvMin.x, uvMin.y}},
                        UIVertex{{r.x, r.yMax(), 0}, c, {uvMin.x, uvMax.y}},
                        UIVertex{{r.xMax(), r.yMax(), 0}, c, {uvMax.x, uvMax.y}},
                        UIVertex{{r.xMax(), r.y, 0}, c, {uvMax.x, uvMin.y}}});
}

void Graphic::OnPopulateMesh(VertexHelper& vh) { AddQuad(vh, GetPixelAdjustedRect(), color_); }

void Graphic::ReadFields(const ComponentFields& f) {
    SetColor(ReadColor(f, "color", color_, TypeName()));
    SetRaycastTarget(f.Get<bool>("raycastTarget", raycastTarget_));
    if (f.Has("material")) {
        // Material's own message does not say which component it came from, so it is rethrown with
        // the type and field in front.
        try {
            SetMaterial(Material::FromJson(f.Raw().at("material")));
        } catch (const std::runtime_error& e) {
            FieldError(TypeName(), "material", e.what());
        }
    }
}

}  // namespace engine::ui
