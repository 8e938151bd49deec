#pragma once
// The assets of a content source folder, read straight from their files with the decoders the
// bundles use (text, audio, textures, object templates, scenes), so a game runs from its
// source exactly as packed.
//
//     FolderAssetSource source("mygame", {"Assets/AppRes", "Assets/Demo/Text"});
//     auto text = source.Load("Assets/Demo/Text/Hello.txt", engine::AssetKind::Text);
//
// Only files under the listed entries (the assets that `corvane pack` puts into bundles) are
// served; an empty list serves every file under "Assets". Paths compare as in bundles:
// ignoring letter case, "\" and "/" alike. A path that is absolute, climbs with "..", or leads
// (through a link) out of the folder is refused. Files above kMaxAssetBytes are refused.
//
// The same object comes back for a path while anyone holds it and its file is unchanged
// (size and modification time); a changed file is read again. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/assets/Asset.h"
#include "res/editor/IEditorAssetSource.h"

namespace com::tolva::plugin::res {

class FolderAssetSource final : public IEditorAssetSource {
public:
    static constexpr uint64_t kMaxAssetBytes = 256ull << 20;

    // `assetEntries`: files or folders relative to `root`, as a content description lists them.
    FolderAssetSource(std::string root, std::vector<std::string> assetEntries);

    ObjectPtr Load(const std::string& path, LoadAssetType type) override;
    bool Exists(const std::string& path) override;
    void UnloadAsset(const ObjectPtr& asset) override;

    const std::string& root() const { return root_; }

private:
    struct Cached {
        std::weak_ptr<engine::Asset> asset;
        std::filesystem::file_time_type time;
        uintmax_t size = 0;
    };

    // The file a path names, when it is served; nothing otherwise.
    std::optional<std::filesystem::path> Resolve(const std::string& path) const;
    bool Listed(const std::string& key) const;

    std::string root_;
    std::filesystem::path canonicalRoot_;
    std::vector<std::string> entryKeys_;  // lower case, "/" separated, no trailing "/"
    std::unordered_map<std::string, Cached> cache_;
};

}  // namespace com::tolva::plugin::res
