#pragma once
// A scene kept in a bundle: its description, built by SceneManager when the scene is loaded.
#include "platform/engine/SceneDescription.h"
#include "platform/engine/assets/Asset.h"

namespace engine {

class SceneAsset final : public Asset {
public:
    SceneAsset(std::string path, SceneDescription description, size_t sourceSize)
        : Asset(std::move(path), AssetKind::Scene), description_(std::move(description)), sourceSize_(sourceSize) {}
    const SceneDescription& description() const { return description_; }
    size_t memorySize() const override { return sourceSize_; }

private:
    SceneDescription description_;
    size_t sourceSize_;
};

}  // namespace engine
