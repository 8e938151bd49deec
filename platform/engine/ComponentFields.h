#pragma once
// The fields of one component as written in scene data, with references to other objects
// of the same scene given as slash paths ("Canvas/Loading/Bar"). References resolve once
// the whole scene exists, before any component wakes.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Scene;
class SceneObject;

class ComponentFields {
public:
    ComponentFields(const nlohmann::json& fields, const Scene& scene) : fields_(fields), scene_(scene) {}

    bool Has(const std::string& name) const { return fields_.is_object() && fields_.contains(name); }
    const nlohmann::json& Raw() const { return fields_; }

    template <class T>
    T Get(const std::string& name, T fallback) const {
        if (!Has(name)) return fallback;
        try {
            return fields_.at(name).get<T>();
        } catch (const nlohmann::json::exception&) {
            return fallback;
        }
    }
    // The scene object named by the path held in field `name`; null when absent or unknown.
    std::shared_ptr<SceneObject> Object(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> ComponentOf(const std::string& name) const;

private:
    const nlohmann::json& fields_;
    const Scene& scene_;
};

}  // namespace engine

#include "platform/engine/SceneObject.h"

template <class T>
std::shared_ptr<T> engine::ComponentFields::ComponentOf(const std::string& name) const {
    auto o = Object(name);
    return o ? o->GetComponent<T>() : nullptr;
}
