/*
 * Keeps the shader registry in step with the list of names held here, replacing the whole list at
 * once.
 */
#include "platform/engine/ui/ShaderLibrary.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/ui/FieldReaders.h"
#include "platform/engine/ui/Shader.h"

namespace engine::ui {

void ShaderLibrary::SetShaders(std::vector<std::string> names) {
    // Removal comes first so that a name in both the old and the new list ends up provided.
    for (auto& n : shaders_) Shader::Remove(n);
    shaders_ = std::move(names);
    for (auto& n : shaders_) Shader::Provide(n);
}

void ShaderLibrary::ReadFields(const ComponentFields& f) {
    if (!f.Has("shaders")) return;
    const auto& list = f.Raw().at("shaders");
    std::vector<std::string> names;
    if (list.is_array())
        for (auto& n : list)
            if (n.is_string()) names.push_back(n.get<std::string>());
    // Entries that are not strings were skipped, so three entries with one number give 2 against 3
    // and are reported.
    if (!list.is_array() || names.size() != list.size())
        FieldError(TypeName(), "shaders", "expected a list of shader names, got " + list.dump());
    SetShaders(std::move(names));
}

void ShaderLibrary::OnDestroy() { SetShaders({}); }

}  // namespace engine::ui
