/*
 * Lets scripts make dropdown entries of text and image, either empty through the constructor or
 * filled through New. Entries compare by value and print as their text alone.
 */
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/DropdownOption.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindDropdownOption(ClassRegistry& classes) {
    using ui::DropdownOption;
    classes.Class<DropdownOption>("DropdownOption")
        .Constructor<>()
        .Function("New",
                  [](const std::string& text, std::optional<std::string> image) {
                      // New("Easy") and New("Easy", "") build the same option, because an omitted
                      // image becomes an empty string.
                      return std::make_shared<DropdownOption>(DropdownOption{text, image.value_or("")});
                  })
        .Field("text", &DropdownOption::text)
        .Field("image", &DropdownOption::image)
        .ValueEquality()
        .ToString([](const DropdownOption& o) { return o.text; });
}

}  // namespace engine::lua
