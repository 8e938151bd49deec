#pragma once
// The bundle file access the resource facade loads every bundle through.
#include <memory>
#include <string>

namespace engine {
class AssetBundle;
class AssetBundleCreateRequest;
}  // namespace engine

namespace com::tolva::plugin::res {

class IAssetBundlerLoader {
public:
    virtual ~IAssetBundlerLoader() = default;
    virtual void Init() = 0;
    // Null when the bundle cannot be located or the engine cannot load it.
    virtual std::shared_ptr<engine::AssetBundle> LoadBundle(const std::string& bundleName) = 0;
    // Null when the bundle cannot be located; otherwise a request that may finish without a bundle.
    virtual std::shared_ptr<engine::AssetBundleCreateRequest> LoadBundleAsync(const std::string& bundleName) = 0;
};

}  // namespace com::tolva::plugin::res
