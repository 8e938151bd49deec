/*
 * Stores a shader name with its named properties and builds materials from scene data. FromJson
 * checks each part before using it and throws with the offending value; Graphic catches that to
 * add the component's name.
 */
#include "platform/engine/ui/Material.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine::ui {

Material::Material(std::string shaderName, std::string name) : shader_(std::move(shaderName)) {
    // Reads shader_ because shaderName has already been moved from.
    SetName(name.empty() ? shader_ : std::move(name));
}

std::shared_ptr<Material> Material::Create(std::string shaderName, std::string name) {
    return std::make_shared<Material>(std::move(shaderName), std::move(name));
}

// The property maps are copied, so later changes to the copy leave the source as it was.
std::shared_ptr<Material> Material::CopyOf(const Material& other) {
    auto m = Create(other.shader_, other.Name());
    m->floats_ = other.floats_;
    m->colors_ = other.colors_;
    return m;
}

std::shared_ptr<Material> Material::Default() {
    // Built on first use and then shared: a property set on it affects every graphic that has no
    // material of its own.
    static const auto material = Create(kDefaultShader);
    return material;
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

Color Material::GetColor(const std::string& property, Color fallback) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& value) {
    if (value.is_string()) return Create(value.get<std::string>());
    // The order matters: on a const object, nlohmann's operator[] requires the key to exist, so
    // contains is asked first.
    if (!value.is_object() || !value.contains("shader") || !value["shader"].is_string())
        throw std::runtime_error("material: expected a shader name or an object with a \"shader\" string, got " +
                                 value.dump());
    auto m = Create(value["shader"].get<std::string>(), value.value("name", std::string{}));
    // Stands in for an absent "floats" or "colors", so the loops below simply run zero times. It
    // is a named local because the references may bind to it.
    const nlohmann::json none = nlohmann::json::object();
    const auto& floats = value.contains("floats") ? value["floats"] : none;
    const auto& colors = value.contains("colors") ? value["colors"] : none;
    // Checked before the loops because items() would also walk an array, using the indexes as
    // property names.
    if (!floats.is_object() || !colors.is_object())
        throw std::runtime_error("material: \"floats\" and \"colors\" must be objects, got " + value.dump());
    for (auto& [key, v] : floats.items()) {
        if (!v.is_number()) throw std::runtime_error("material float \"" + key + "\": not a number: " + v.dump());
        m->SetFloat(key, v.get<float>());
    }
    for (auto& [key, v] : colors.items()) {
        auto c = Color::FromJson(v);
        if (!c)
            throw std::runtime_error("material colour \"" + key + "\": expected [r, g, b, a] or \"#RRGGBBAA\", got " +
                                     v.dump());
        m->SetColor(key, *c);
    }
    return m;
}

}  // namespace engine::ui
