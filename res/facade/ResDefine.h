#pragma once
// Constants and small types every resource class shares.
//
// The type of asset a request asks for is the engine's asset kind; no kind means "any asset",
// the engine's base object type, which every new configuration starts with.
#include <memory>
#include <optional>

#include "platform/engine/Object.h"
#include "platform/engine/assets/BundleFormat.h"

namespace com::tolva::plugin::res {

using ObjectPtr = std::shared_ptr<engine::Object>;
using LoadAssetType = std::optional<engine::AssetKind>;
inline constexpr LoadAssetType DefaultLoadType = std::nullopt;

struct ResDefine {
    static constexpr const char* LOG_TAG = "ResMgr";  // module name of every resource log line
    // Used only by the loader without bundles.
    static constexpr int ForceDefaultLoadCount = 20;
    static constexpr int FrameSceneLoadCount = 1;
    static constexpr int FrameScenePvwLoadCount = 1;
};

}  // namespace com::tolva::plugin::res
