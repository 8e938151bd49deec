/*
 * Finds where a bundle lies and has the engine open it. Each query and load passes through Init,
 * so the file manager and the manifest are made at first use. Both load methods ask Locate for the
 * location and branch on it: a bundle in Initial is read through a stream, one elsewhere is loaded
 * by its path.
 */
#include "res/files/AssetBundlerLoader.h"

#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AssetBundleCreateRequest.h"

namespace com::tolva::plugin::res {

using KarvoSDK::Location;

void AssetBundlerLoader::Init() {
    // The file manager must exist first, because the manifest is built over a reference to it.
    if (!mFileManager) mFileManager = std::make_unique<FileManager>();
    if (!mBuildDB) mBuildDB = std::make_unique<KarvoSDK::BuildDatabase>(*mFileManager);
}

std::optional<std::string> AssetBundlerLoader::GetBundleName(const std::string& assetPath) {
    Init();
    return mBuildDB->GetBundleName(assetPath);
}

std::vector<std::string> AssetBundlerLoader::GetBundleDependencies(const std::string& bundleName) {
    Init();
    return mBuildDB->GetBundleDependencies(bundleName, true);
}

bool AssetBundlerLoader::Locate(const std::string& bundleName, Location& location) {
    Init();
    std::string fileName;
    int64_t offset = 0, size = 0;
    // The manifest's pack placement only decides where the bundle is looked for; the bundle
    // itself is read from the file named after it.
    return mBuildDB->LocateBundle(bundleName, location, fileName, offset, size);
}

std::shared_ptr<engine::AssetBundle> AssetBundlerLoader::LoadBundle(const std::string& bundleName) {
    Location location;
    if (!Locate(bundleName, location)) return nullptr;
    // On Android this location is inside the installed package, so the bundle goes to the engine
    // as a stream rather than as a file path.
    if (location == Location::Initial) {
        std::shared_ptr<engine::io::Stream> stream =
            mFileManager->Open(Location::Initial, bundleName, engine::io::FileMode::Open, engine::io::FileAccess::Read);
        return engine::AssetBundle::LoadFromStream(std::move(stream), 0, "package bundles/" + bundleName);
    }
    // Logs the names of the bundles already loaded, one per line, before a load from a path.
    std::string names;
    for (auto& b : engine::AssetBundle::GetAllLoadedAssetBundles()) names += b->bundleName() + "\n";
    engine::Engine::Current().log().Message(names);
    return engine::AssetBundle::LoadFromFile(mFileManager->GetPath(location, bundleName));
}

// Locating the bundle and opening its stream still happen within this call; only the engine's load
// is asynchronous.
std::shared_ptr<engine::AssetBundleCreateRequest> AssetBundlerLoader::LoadBundleAsync(const std::string& bundleName) {
    Location location;
    if (!Locate(bundleName, location)) return nullptr;
    if (location == Location::Initial) {
        std::shared_ptr<engine::io::Stream> stream =
            mFileManager->Open(Location::Initial, bundleName, engine::io::FileMode::Open, engine::io::FileAccess::Read);
        return engine::AssetBundle::LoadFromStreamAsync(std::move(stream), 0, "package bundles/" + bundleName);
    }
    return engine::AssetBundle::LoadFromFileAsync(mFileManager->GetPath(location, bundleName));
}

}  // namespace com::tolva::plugin::res
