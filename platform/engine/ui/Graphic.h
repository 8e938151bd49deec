#pragma once
// The base of every visible UI element: colour, material, whether it catches pointer rays,
// and a mesh that is rebuilt from OnPopulateMesh when marked dirty. Canvases rebuild the
// dirty graphics under them once a frame, after LateUpdate; Rebuild() does it at once.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/VertexHelper.h"

namespace engine::ui {

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c);
    // The material set on this graphic; null when it uses the default.
    std::shared_ptr<Material> material() const { return material_; }
    // Null restores the default material.
    void SetMaterial(std::shared_ptr<Material> m);
    // What it is drawn with: its own material, or the default.
    std::shared_ptr<Material> materialForRendering() const { return material_ ? material_ : Material::Default(); }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    void SetVerticesDirty() { verticesDirty_ = true; }
    void SetMaterialDirty() { materialDirty_ = true; }
    void SetAllDirty() { verticesDirty_ = materialDirty_ = true; }
    bool verticesDirty() const { return verticesDirty_; }
    bool materialDirty() const { return materialDirty_; }

    // Rebuilds the mesh if the vertices are dirty and clears the dirty marks; returns
    // whether the mesh was rebuilt.
    bool Rebuild();
    // The mesh of the last rebuild.
    const VertexHelper& mesh() const { return mesh_; }
    int rebuildCount() const { return rebuildCount_; }

    // The element's RectTransform, if its scene object has one.
    RectTransform* rectTransform() const;
    // The element's rectangle relative to its pivot (empty without a RectTransform).
    Rect GetPixelAdjustedRect() const;

    // color, material, raycastTarget
    void ReadFields(const ComponentFields& fields) override;

protected:
    // Fills the mesh. The default is one quad over the rectangle in the graphic's colour:
    // corners bottom-left, top-left, top-right, bottom-right.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Adds a quad over `r` in `c`, uv from (0, 0) at the bottom-left to `uvMax`.
    static void AddQuad(VertexHelper& vh, const Rect& r, Color c, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});

private:
    Color color_ = Color::White();
    std::shared_ptr<Material> material_;
    bool raycastTarget_ = true;
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
    int rebuildCount_ = 0;
    VertexHelper mesh_;
};

}  // namespace engine::ui
