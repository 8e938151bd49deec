#pragma once
// The description of one request: the asset path as the bundle manifest knows it (a scene's
// path for scene loads) and the type of asset to load.
#include <string>

#include "res/facade/ResDefine.h"

namespace com::tolva::plugin::res {

class IResConfig {
public:
    IResConfig() = default;
    explicit IResConfig(std::string assetPath) : AssetPath(std::move(assetPath)) {}
    virtual ~IResConfig() = default;

    std::string AssetPath;
    LoadAssetType LoadType = DefaultLoadType;
};

}  // namespace com::tolva::plugin::res
