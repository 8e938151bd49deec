#include "platform/lua/ClassBuilder.h"
#include "platform/scroll/Scroller.h"
#include "platform/scroll/lua/ScrollBindings.h"

namespace engine::scroll {

void BindScrollerDirection(engine::lua::ClassRegistry& classes) {
    classes.Class<Scroller::Direction>("ScrollerDirection")
        .StaticProperty("Vertical", [] { return static_cast<int>(Scroller::Direction::Vertical); })
        .StaticProperty("Horizontal", [] { return static_cast<int>(Scroller::Direction::Horizontal); });
}

}  // namespace engine::scroll
