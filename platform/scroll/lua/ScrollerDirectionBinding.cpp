/*
 * Registers the two scroll directions as an enumeration, giving scripts named values for a
 * scroller's direction field.
 */
#include "platform/lua/ClassBuilder.h"
#include "platform/scroll/Scroller.h"
#include "platform/scroll/lua/ScrollBindings.h"

namespace engine::scroll {

void BindScrollerDirection(engine::lua::ClassRegistry& classes) {
    classes.Class<Scroller::Direction>("ScrollerDirection")
        .EnumValue("Vertical", Scroller::Direction::Vertical)
        .EnumValue("Horizontal", Scroller::Direction::Horizontal);
}

}  // namespace engine::scroll
