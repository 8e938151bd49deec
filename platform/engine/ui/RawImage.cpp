/*
 * Stores what to draw and marks only the part that a change makes stale: the material for a
 * texture or its name, the vertices for the UV rectangle. ReadFields goes through the same
 * setters, so a field equal to the current value marks nothing.
 */
#include "platform/engine/ui/RawImage.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/FieldReaders.h"

namespace engine::ui {

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
    // Compares pointers, so passing the same texture object again is ignored.
    if (texture == texture_) return;
    texture_ = std::move(texture);
    SetMaterialDirty();
}

void RawImage::SetTextureName(std::string name) {
    if (name == textureName_) return;
    textureName_ = std::move(name);
    SetMaterialDirty();
}

void RawImage::SetUvRect(Rect r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    // The UVs are passed as two opposite corners: uvRect {0.5, 0, 0.5, 1} becomes (0.5, 0) and (1,
    // 1), the right half.
    AddQuad(vh, GetPixelAdjustedRect(), color(), {uvRect_.x, uvRect_.y}, {uvRect_.xMax(), uvRect_.yMax()});
}

void RawImage::ReadFields(const ComponentFields& f) {
    Graphic::ReadFields(f);
    SetTextureName(f.Get<std::string>("texture", textureName_));
    if (f.Has("uvRect")) {
        const auto& v = f.Raw().at("uvRect");
        if (!v.is_array() || v.size() != 4 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number() ||
            !v[3].is_number())
            FieldError("RawImage", "uvRect", "expected [x, y, width, height], got " + v.dump());
        SetUvRect({v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()});
    }
}

}  // namespace engine::ui
