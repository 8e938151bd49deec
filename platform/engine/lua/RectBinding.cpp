/*
 * Gives scripts a rectangle value stored as a corner plus width and height. The far edges and
 * centre are getters without setters, so scripts move or resize it through the four fields.
 */
#include <cstdio>
#include <string>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindRect(ClassRegistry& classes) {
    using ui::Rect;
    classes.Class<Rect>("Rect")
        .Function("New",
                  [](float x, float y, float w, float h) {
                      return Rect{x, y, w, h};
                  })
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height)
        .Property("xMax", &Rect::xMax)
        .Property("yMax", &Rect::yMax)
        .Property("center", &Rect::center)
        .Method("Contains", &Rect::Contains)
        .ValueEquality()
        .ToString([](const Rect& r) {
            char t[128];
            // Rect{0, 0, 100, 50} prints as "(x:0.00, y:0.00, width:100.00, height:50.00)";
            // rectangles differing by less than the two decimals can print alike yet compare
            // unequal.
            std::snprintf(t, sizeof t, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width, r.height);
            return std::string(t);
        });
}

}  // namespace engine::lua
