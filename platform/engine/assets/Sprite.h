#pragma once
// A sprite: a rectangle of a texture (pixels, origin bottom-left) with a pivot, made by
// scripts from a loaded texture.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

class Sprite final : public Object {
public:
    Sprite(std::shared_ptr<Texture2D> texture, ui::Rect rect, Vec2 pivot)
        : texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

    // A sprite over `rect` of `texture`; the rectangle must lie inside the texture.
    static std::shared_ptr<Sprite> Create(const std::shared_ptr<Texture2D>& texture, ui::Rect rect,
                                          Vec2 pivot = {0.5f, 0.5f}) {
        if (!texture) throw std::invalid_argument("Sprite.Create: no texture given");
        if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.xMax() > texture->width() ||
            rect.yMax() > texture->height())
            throw std::invalid_argument("Sprite.Create: the rectangle lies outside the texture \"" + texture->Name() +
                                        "\"");
        auto s = std::make_shared<Sprite>(texture, rect, pivot);
        s->SetName(texture->Name());
        return s;
    }

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    ui::Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }

private:
    std::shared_ptr<Texture2D> texture_;
    ui::Rect rect_;
    Vec2 pivot_;
};

}  // namespace engine
