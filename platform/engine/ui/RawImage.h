#pragma once
// A texture drawn over the element's rectangle as it is, without a sprite: the part of the
// texture given by uvRect (fractions of the texture, bottom-left origin) fills the rectangle.
// The texture is either set from code or named (a texture asset's path in a loaded bundle).
#include <memory>
#include <string>

#include "platform/engine/ui/Graphic.h"

namespace engine {
class Texture2D;
}

namespace engine::ui {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture2D> texture);
    // Used when no texture is set from code; empty draws a plain quad in the colour.
    const std::string& textureName() const { return textureName_; }
    void SetTextureName(std::string name);
    const Rect& uvRect() const { return uvRect_; }
    void SetUvRect(Rect r);

    // texture (a texture path), uvRect ([x, y, width, height]), plus the graphic's fields.
    void ReadFields(const ComponentFields& fields) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture2D> texture_;
    std::string textureName_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine::ui
