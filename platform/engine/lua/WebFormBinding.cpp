/*
 * Exposes WebForm to Lua, so a script can create a form, add fields to it and read them back.
 */
#include <string>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/web/WebForm.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindWebForm(ClassRegistry& classes) {
    using web::WebForm;
    classes.Class<WebForm>("WebForm")
        .Constructor<>()
        .Method("AddField",
                [](WebForm& f, const std::string& name, const std::string& value) { f.AddField(name, value); })
        .Property("count", &WebForm::count)
        // The fields as {name, value} pairs, in order.
        .Property("fields", [](const WebForm& f) {
            std::vector<std::vector<std::string>> pairs;
            // Each pair copies its name and value, so changing the returned lists does not change
            // the form.
            for (auto& [n, v] : f.fields()) pairs.push_back({n, v});
            return pairs;
        });
}

}  // namespace engine::lua
