/*
 * Resolves an object reference to the scene object at its path; a field that is absent or not a
 * string gives null.
 */
#include "platform/engine/ComponentFields.h"

#include "platform/engine/Scene.h"

namespace engine {

std::shared_ptr<SceneObject> ComponentFields::Object(const std::string& name) const {
    if (!Has(name) || !fields_.at(name).is_string()) return nullptr;
    return scene_.Find(fields_.at(name).get<std::string>());
}

}  // namespace engine
