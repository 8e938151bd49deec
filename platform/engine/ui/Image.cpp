/*
 * Builds the quad for a sprite, either whole or cropped to a fill amount. Each setter normalises
 * its value, compares it with the current one and marks the graphic dirty only on a change;
 * ReadFields goes through the same setters, so scene data obeys the same rules.
 */
#include "platform/engine/ui/Image.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/ui/FieldReaders.h"

namespace engine::ui {

void Image::SetSprite(std::string name) {
    if (name == sprite_) return;
    sprite_ = std::move(name);
    SetAllDirty();
}

void Image::SetType(Type t) {
    if (t == type_) return;
    type_ = t;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod m) {
    if (m == fillMethod_) return;
    fillMethod_ = m;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
    // Any nonzero origin becomes 1 before the comparison, so passing 5 when the origin is already
    // 1 causes no rebuild.
    origin = origin != 0 ? 1 : 0;
    if (origin == fillOrigin_) return;
    fillOrigin_ = origin;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamped before comparing: setting 1.5 on a full image changes nothing and leaves the mesh
    // alone.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetPixelAdjustedRect();
    if (type_ == Type::Simple) {
        AddQuad(vh, r, color());
        return;
    }
    // Adds no quad, so the rebuilt mesh stays empty.
    if (fillAmount_ <= 0) return;
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    float a = fillAmount_;
    if (fillMethod_ == FillMethod::Horizontal) {
        float w = r.width * a;
        // The rectangle and its uv range shrink by the same share, which crops the sprite instead
        // of squeezing it: 0.25 of a width of 200 draws 50 units with uv 0 to 0.25.
        if (fillOrigin_ == 0) {
            r.width = w;
            uvMax.x = a;
        } else {
            // xMax must be read while the width is still full. With x 0, width 200 and amount
            // 0.25, the quad starts at 150 and its uv at 0.75.
            r.x = r.xMax() - w;
            r.width = w;
            uvMin.x = 1 - a;
        }
    } else {
        float h = r.height * a;
        if (fillOrigin_ == 0) {
            r.height = h;
            uvMax.y = a;
        } else {
            // As in the horizontal case, the far edge is taken before the height shrinks.
            r.y = r.yMax() - h;
            r.height = h;
            uvMin.y = 1 - a;
        }
    }
    AddQuad(vh, r, color(), uvMin, uvMax);
}

void Image::ReadFields(const ComponentFields& f) {
    Graphic::ReadFields(f);
    SetSprite(f.Get<std::string>("sprite", sprite_));
    if (f.Has("type")) {
        auto t = f.Get<std::string>("type", "");
        if (t != "Simple" && t != "Filled")
            FieldError("Image", "type", "expected \"Simple\" or \"Filled\", got " + f.Raw().at("type").dump());
        SetType(t == "Filled" ? Type::Filled : Type::Simple);
    }
    if (f.Has("fillMethod")) {
        auto m = f.Get<std::string>("fillMethod", "");
        if (m != "Horizontal" && m != "Vertical")
            FieldError("Image", "fillMethod",
                       "expected \"Horizontal\" or \"Vertical\", got " + f.Raw().at("fillMethod").dump());
        SetFillMethod(m == "Vertical" ? FillMethod::Vertical : FillMethod::Horizontal);
    }
    SetFillOrigin(f.Get<int>("fillOrigin", fillOrigin_));
    SetFillAmount(f.Get<float>("fillAmount", fillAmount_));
}

}  // namespace engine::ui
