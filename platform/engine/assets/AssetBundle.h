#pragma once
// A loaded asset bundle (docs/bundle-format.md) and the current engine's list of loaded bundles.
//
// Loads read only the header and index; an asset's bytes are read and decoded when it is first
// loaded, and the same object is handed out again until it is released. A bundle loaded from a
// stream keeps reading from it until it is unloaded (a window inside the package works as well
// as a file). Two bundles of the same name cannot be loaded at the same time.
//
// Failures are not thrown: a load that fails answers null (or an operation without a bundle)
// and writes an error line to the engine log naming the bundle and the fault.
//
// Main thread only, apart from the asynchronous loads' own work.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/SceneDescription.h"
#include "platform/engine/assets/Asset.h"

namespace engine::io {
class Stream;
}

namespace engine {

class AssetBundleCreateRequest;
class BundleSource;

class AssetBundle final : public Object {
public:
    AssetBundle(BundleIndex index, std::shared_ptr<BundleSource> source);
    ~AssetBundle() override;

    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    // `offset`: where the bundle starts in the stream; the stream ends where the bundle does.
    // `description` names the bundle's origin in error lines.
    static std::shared_ptr<AssetBundle> LoadFromStream(std::shared_ptr<io::Stream> stream, int64_t offset = 0,
                                                       const std::string& description = "stream");
    // The index is read on the worker; the bundle joins the loaded list at the integration step.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromStreamAsync(std::shared_ptr<io::Stream> stream,
                                                                         int64_t offset = 0,
                                                                         const std::string& description = "stream");

    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    static std::shared_ptr<AssetBundle> FindLoaded(const std::string& bundleName);
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    const std::string& bundleName() const { return Name(); }
    const std::string& source() const;
    bool isLoaded() const { return IsAlive(); }
    // Asset paths compare ignoring letter case, "\" and "/" alike.
    bool Contains(const std::string& path) const;
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;
    std::optional<AssetKind> KindOf(const std::string& path) const;

    // The asset at `path`, of `kind` when given. Null when the bundle does not hold it or it is
    // of another kind (no log line), or when it cannot be read or decoded (error line).
    std::shared_ptr<Asset> LoadAsset(const std::string& path, std::optional<AssetKind> kind = std::nullopt);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadAsset(path));
    }
    // Assets taken out of this bundle and still kept by it.
    size_t loadedAssetCount() const;

    // Leaves the loaded list. With `unloadAllLoadedObjects` every asset taken out of it is
    // destroyed (IsAlive false); without, they stay usable until nothing holds them and unused
    // assets are released (Resources::UnloadUnusedAssets). Unloading twice does nothing.
    void Unload(bool unloadAllLoadedObjects);

    // A reader for the scene called `name` in a loaded bundle: its path, its path without
    // ".scene", or its file name without extension, ignoring case. Empty when none has it.
    static std::function<SceneDescription()> FindScene(const std::string& name);

    // Releases cached assets nobody else holds and assets of unloaded bundles nobody holds;
    // returns how many were released. Resources::UnloadUnusedAssets runs it asynchronously.
    static size_t ReleaseUnused();

private:
    friend class AssetBundleCreateRequest;
    static std::shared_ptr<AssetBundle> Register(BundleIndex index, std::shared_ptr<BundleSource> source);
    static std::shared_ptr<AssetBundle> LoadNow(const std::string& description,
                                                const std::function<std::shared_ptr<BundleSource>()>& open);
    static void LogError(const std::string& text);
    const BundleEntry* Find(const std::string& path) const;

    BundleIndex index_;
    std::shared_ptr<BundleSource> source_;
    std::vector<std::shared_ptr<Asset>> loaded_;  // by position in the index; null where none is kept
    std::weak_ptr<void> home_;                    // the loaded list it is on
};

}  // namespace engine
