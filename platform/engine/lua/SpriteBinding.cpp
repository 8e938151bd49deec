/*
 * Lets scripts create sprites from a texture and read back their texture, rectangle and pivot,
 * which have no setters here.
 */
#include <optional>

#include "platform/engine/assets/Sprite.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindSprite(ClassRegistry& classes) {
    classes.Class<Sprite>("Sprite")
        .Base<Object>()
        .Function("Create",
                  [](const std::shared_ptr<Texture2D>& texture, ui::Rect rect, std::optional<Vec2> pivot) {
                      // A pivot left out becomes (0.5, 0.5), halfway along both axes; one that is
                      // given passes through unchanged.
                      return Sprite::Create(texture, rect, pivot.value_or(Vec2{0.5f, 0.5f}));
                  })
        .Property("texture", &Sprite::texture)
        .Property("rect", &Sprite::rect)
        .Property("pivot", &Sprite::pivot);
}

}  // namespace engine::lua
