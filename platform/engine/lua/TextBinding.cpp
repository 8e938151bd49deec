/*
 * Describes the text element to scripts as a kind of Graphic, with its content, font, size and
 * alignment readable and writable through the host's accessors.
 */
#include <string>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/Text.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindText(ClassRegistry& classes) {
    using ui::Text;
    // The text and font setters take their string by value so that it can be moved on to the host
    // setter.
    classes.Class<Text>("Text")
        .Base<ui::Graphic>()
        .Property(
            "text", [](const Text& t) { return t.text(); }, [](Text& t, std::string s) { t.SetText(std::move(s)); })
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        // 0..8: upper left, upper centre, ..., lower right.
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property(
            "font", [](const Text& t) { return t.font(); }, [](Text& t, std::string f) { t.SetFont(std::move(f)); });
}

}  // namespace engine::lua
