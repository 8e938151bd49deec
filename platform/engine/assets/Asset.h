#pragma once
// An asset taken out of a bundle: an engine object named by its path in the bundle
// ("Assets/Demo/Hello.txt"). Kinds: TextAsset, AudioClip, Texture2D, ObjectTemplate, SceneAsset.
#include <cstddef>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/assets/BundleFormat.h"

namespace engine {

class Asset : public Object {
public:
    Asset(std::string path, AssetKind kind) : kind_(kind) { SetName(std::move(path)); }
    AssetKind kind() const { return kind_; }
    const std::string& path() const { return Name(); }
    // Bytes the decoded asset holds in memory, roughly.
    virtual size_t memorySize() const = 0;

private:
    AssetKind kind_;
};

}  // namespace engine
