#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/Color.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindTexture2D(ClassRegistry& classes) {
    classes.Class<Texture2D>("Texture2D")
        .Base<Object>()
        .Property("width", &Texture2D::width)
        .Property("height", &Texture2D::height)
        // The pixel at (x, y), rows from the top, as a colour; outside the texture is an error.
        .Method("GetPixel", [](const Texture2D& t, int x, int y) {
            const uint32_t p = t.PixelAt(x, y);
            auto channel = [p](int shift) { return static_cast<float>((p >> shift) & 0xff) / 255.0f; };
            return ui::Color{channel(24), channel(16), channel(8), channel(0)};
        });
}

}  // namespace engine::lua
