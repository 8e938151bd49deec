#pragma once
// How a graphic is shaded: a shader name and named float and colour properties. A graphic
// with no material of its own uses the shared default UI material.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Color.h"

namespace engine::ui {

class Material : public Object {
public:
    static constexpr const char* kDefaultShader = "UI/Default";

    // The material's name defaults to the shader's.
    explicit Material(std::string shaderName, std::string name = {});
    static std::shared_ptr<Material> Create(std::string shaderName, std::string name = {});
    // A new material with the same shader and properties (and name).
    static std::shared_ptr<Material> CopyOf(const Material& other);
    // The shared material of graphics without one of their own.
    static std::shared_ptr<Material> Default();
    // Scene data: a shader name, or {"name", "shader", "floats": {..}, "colors": {..}}.
    // Throws std::runtime_error naming what is malformed.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& value);

    const std::string& shaderName() const { return shader_; }
    void SetShaderName(std::string shader) { shader_ = std::move(shader); }

    bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    float GetFloat(const std::string& property, float fallback = 0) const;
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }
    Color GetColor(const std::string& property, Color fallback = Color::White()) const;
    void SetColor(const std::string& property, Color value) { colors_[property] = value; }

private:
    std::string shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

}  // namespace engine::ui
