/*
 * Turns JSON text into a checked template and builds object trees from it. Both steps wrap the
 * single object in a one-element array, so the code for whole scenes serves templates too.
 */
#include "platform/engine/assets/ObjectTemplate.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneDescription.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"

namespace engine {

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(const std::string& path, std::string_view text) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number out of range
        throw std::runtime_error("template " + path + ": not valid JSON: " + e.what());
    }
    // The scene checks cover one object as well as a scene's list of them.
    SceneDescription::FromJson({{"name", path}, {"objects", nlohmann::json::array({j})}});
    return std::make_shared<ObjectTemplate>(path, std::move(j), text.size());
}

// Reading a missing key of a const json is undefined, so "name" must be present. The reference is
// valid only while the template lives.
const std::string& ObjectTemplate::rootName() const { return object_["name"].get_ref<const std::string&>(); }

std::shared_ptr<SceneObject> ObjectTemplate::Instantiate(SceneObject* parent) const {
    SceneManager& scenes = Engine::Current().scenes();
    const nlohmann::json objects = nlohmann::json::array({object_});
    // Runs before anything is built, so an unknown component type leaves no partial tree behind.
    SceneManager::CheckObjectTypes(objects, "template " + path());
    // A parent that is in no scene falls back to the active scene.
    Scene* scene = parent && parent->scene() ? parent->scene() : &scenes.activeScene();
    return scenes.BuildObjects(objects, *scene, parent).front();
}

}  // namespace engine
