#pragma once
// Bundle file access: owns a FileManager and the bundle manifest over it, answers which
// bundle holds an asset and which bundles a bundle needs, and loads bundles from their files
// (Download first, then the package; never Update) through the engine, synchronously or
// asynchronously. A bundle is the file named after it in its location's root. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "res/files/FileManager.h"
#include "res/files/IAssetBundlerLoader.h"
#include "update/manifest/BuildDatabase.h"

namespace com::tolva::plugin::res {

class AssetBundlerLoader : public IAssetBundlerLoader {
public:
    AssetBundlerLoader() = default;
    // Uses this file manager instead of making one at Init.
    explicit AssetBundlerLoader(std::unique_ptr<FileManager> fileManager) : mFileManager(std::move(fileManager)) {}

    // Makes the file manager if none was given, then the manifest; again: nothing.
    void Init() override;
    std::optional<std::string> GetBundleName(const std::string& assetPath);
    // Breadth-first, each once, without the bundle itself.
    std::vector<std::string> GetBundleDependencies(const std::string& bundleName);
    std::shared_ptr<engine::AssetBundle> LoadBundle(const std::string& bundleName) override;
    std::shared_ptr<engine::AssetBundleCreateRequest> LoadBundleAsync(const std::string& bundleName) override;

    FileManager* fileManager() const { return mFileManager.get(); }
    KarvoSDK::BuildDatabase* buildDatabase() const { return mBuildDB.get(); }

private:
    bool Locate(const std::string& bundleName, KarvoSDK::Location& location);

    std::unique_ptr<FileManager> mFileManager;
    std::unique_ptr<KarvoSDK::BuildDatabase> mBuildDB;
};

}  // namespace com::tolva::plugin::res
