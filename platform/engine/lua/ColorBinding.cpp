/*
 * Gives scripts a colour value they can build from components or hex text, edit field by field,
 * and compare by value. Hex text goes in through FromHex and comes out through ToHex, which also
 * serves as the printed form.
 */
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/Color.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindColor(ClassRegistry& classes) {
    using ui::Color;
    classes.Class<Color>("Color")
        .Function("New",
                  [](float r, float g, float b, std::optional<float> a) {
                      // Leaving out alpha means opaque: New(1, 0, 0) gives (1, 0, 0, 1).
                      return Color{r, g, b, a.value_or(1)};
                  })
        .Function("FromHex",
                  [](const std::string& hex) {
                      auto c = Color::ParseHex(hex);
                      // A malformed string raises an error quoting the input instead of yielding a
                      // default colour.
                      if (!c) throw std::invalid_argument("Color.FromHex: \"" + hex + "\" is not #RRGGBB or #RRGGBBAA");
                      return *c;
                  })
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a)
        .StaticProperty("white", &Color::White)
        .StaticProperty("black", &Color::Black)
        .StaticProperty("red", &Color::Red)
        .StaticProperty("blue", &Color::Blue)
        .StaticProperty("clear", &Color::Clear)
        .Method("ToHex", &Color::ToHex)
        .ValueEquality()
        .ToString([](const Color& c) { return c.ToHex(); });
}

}  // namespace engine::lua
