#pragma once
// The shaders graphics can be drawn with, by name. The engine knows its own UI shaders
// ("UI/Default", "UI/Grayscale"); any other one exists only once the content provides it
// (a ShaderLibrary component in its scene data), so code that needs a content shader can
// ask for it and learn that it is missing:
//
//   if (auto shader = Shader::Find("Custom/UI-Gray")) material = Material::Create(shader->Name());
//
// Main thread only, as every engine object.
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace engine::ui {

class Shader : public Object {
public:
    explicit Shader(std::string name) { SetName(std::move(name)); }

    // The shader of that name; null when neither the engine nor the content provides it.
    static std::shared_ptr<Shader> Find(const std::string& name);
    // Provides a shader (again: the same one); `Remove` takes a provided shader away again.
    static std::shared_ptr<Shader> Provide(const std::string& name);
    static void Remove(const std::string& name);

private:
    static std::map<std::string, std::shared_ptr<Shader>>& Provided();
};

}  // namespace engine::ui
