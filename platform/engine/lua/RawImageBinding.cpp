#include <string>

#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindRawImage(ClassRegistry& classes) {
    using ui::RawImage;
    classes.Class<RawImage>("RawImage")
        .Base<ui::Graphic>()
        .Property("texture", &RawImage::texture, &RawImage::SetTexture)
        // Used when no texture is set from code: a texture asset's path in a loaded bundle.
        .Property(
            "textureName", [](const RawImage& r) { return r.textureName(); },
            [](RawImage& r, std::string n) { r.SetTextureName(std::move(n)); })
        .Property(
            "uvRect", [](const RawImage& r) { return r.uvRect(); }, [](RawImage& r, ui::Rect u) { r.SetUvRect(u); });
}

}  // namespace engine::lua
