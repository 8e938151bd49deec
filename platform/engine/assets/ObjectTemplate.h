#pragma once
// A scene object tree kept as data: one object in the scene data format (SceneDescription,
// "name", placement, "components" with "fields", "children"). Instantiate builds a new tree
// from it; references between its objects are slash paths from the scene root, so they name
// the instance's root ("Panel/OkButton" in a template whose root is "Panel").
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/assets/Asset.h"

namespace engine {

class SceneObject;

class ObjectTemplate final : public Asset {
public:
    ObjectTemplate(std::string path, nlohmann::json object, size_t sourceSize)
        : Asset(std::move(path), AssetKind::Template), object_(std::move(object)), sourceSize_(sourceSize) {}

    // Parses and checks the JSON text; throws std::runtime_error naming the path and the fault.
    static std::shared_ptr<ObjectTemplate> Parse(const std::string& path, std::string_view text);

    const nlohmann::json& object() const { return object_; }
    const std::string& rootName() const;

    // A new tree: a root of the active scene, or a child of `parent`. Components wake as they
    // do in a loaded scene. Throws std::runtime_error for an unknown component type.
    std::shared_ptr<SceneObject> Instantiate(SceneObject* parent = nullptr) const;
    size_t memorySize() const override { return sourceSize_; }

private:
    nlohmann::json object_;
    size_t sourceSize_;
};

}  // namespace engine
