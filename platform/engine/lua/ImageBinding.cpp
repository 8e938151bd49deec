#include <string>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/Image.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindImage(ClassRegistry& classes) {
    using ui::Image;
    classes.Class<Image>("Image")
        .Base<ui::Graphic>()
        // The sprite's name; empty draws a plain quad in the image's colour.
        .Property(
            "sprite", [](const Image& i) { return i.sprite(); },
            [](Image& i, std::string s) { i.SetSprite(std::move(s)); })
        .Property("type", &Image::type, &Image::SetType)                    // 0 simple, 1 filled
        .Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod)  // 0 horizontal, 1 vertical
        .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
}

}  // namespace engine::lua
