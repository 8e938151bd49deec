/*
 * Keeps one registry of shaders by name, shared by all callers, to which Find() adds a built-in
 * shader when it is first asked for.
 */
#include "platform/engine/ui/Shader.h"

#include "platform/engine/ui/Material.h"

namespace engine::ui {

namespace {
bool IsBuiltIn(const std::string& name) { return name == Material::kDefaultShader || name == "UI/Grayscale"; }
}  // namespace

std::map<std::string, std::shared_ptr<Shader>>& Shader::Provided() {
    static std::map<std::string, std::shared_ptr<Shader>> shaders;
    return shaders;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& shaders = Provided();
    if (auto it = shaders.find(name); it != shaders.end()) return it->second;
    if (IsBuiltIn(name)) return Provide(name);
    return nullptr;
}

std::shared_ptr<Shader> Shader::Provide(const std::string& name) {
    auto& shader = Provided()[name];
    // operator[] has just inserted a null entry for a new name; an existing shader is kept.
    if (!shader) shader = std::make_shared<Shader>(name);
    return shader;
}

void Shader::Remove(const std::string& name) {
    // Erasing drops the registry's reference only; other holders keep their shader.
    if (!IsBuiltIn(name)) Provided().erase(name);
}

}  // namespace engine::ui
