#pragma once
// The bundle manifest over the build data file "_build": which bundle holds an asset, which
// assets a bundle holds, which bundles it depends on, and where its bytes are (download
// overlay or package, optionally as a slice of a pack file). Read lazily at the first query,
// from Download if the file is there, else from Initial; never from Update; never written.
//
// The file is blocks of lines, each block ended by an empty line:
//   // comment                  ignored anywhere
//   ui:common,fonts             header: bundle "ui" depending on "common" and "fonts"
//   @scenes.pack/1024/4096      pack placement: pack file, offset, size
//    Assets/UI/Panel.template   asset line (leading space)
// Names compare ignoring letter case. A format error (a bad pack line, a bundle name that is
// already a key) stops loading at that line with an error line in the engine log; what was
// read before it stays. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "update/karvo/TextReader.h"
#include "update/karvo/Triple.h"
#include "update/sdk/FileSystem.h"

namespace KarvoSDK {

class BuildDatabase {
public:
    using PackInfo = Karvo::Triple<std::string, int64_t, int64_t>;

    static inline const std::string kMissingFileError =
        "Failed to load build data file, please ensure the file exists and the path is correct.";

    // Stores the file system (not owned); reads nothing.
    explicit BuildDatabase(FileSystem& fileSystem) : fileSystem_(fileSystem) {}

    void EnsureLoaded();
    bool loaded() const { return loaded_; }
    // The text of the format error that stopped the last load, or empty.
    const std::string& formatError() const { return formatError_; }

    // Backslashes in the argument count as "/".
    std::optional<std::string> GetBundleName(const std::string& assetPath);
    // The bundle's asset list (the database's own), or an empty one; no slash replacement.
    const std::vector<std::string>& GetAssetPaths(const std::string& bundleName);
    // Bundles whose header held exactly one ":", in the order their headers were read.
    std::vector<std::string> GetAllBundleNames();
    // Direct dependencies, or with `recursive` every bundle reachable, breadth-first, each
    // once, without the bundle itself.
    std::vector<std::string> GetBundleDependencies(const std::string& bundleName, bool recursive);
    // Where the bundle's bytes are. False (location Initial, empty name, 0, 0) when its file
    // is in neither Download nor Initial.
    bool LocateBundle(const std::string& bundleName, Location& location, std::string& fileName, int64_t& offset,
                      int64_t& size);

private:
    // A map with keys compared ignoring letter case, enumerated in insertion order.
    template <class V>
    class NameMap {
    public:
        const V* Find(const std::string& key) const;
        bool Add(const std::string& key, V value);  // false when the key is already there
        void Set(const std::string& key, V value);
        std::vector<std::string> Keys() const;
        void Clear() {
            index_.clear();
            entries_.clear();
        }

    private:
        std::unordered_map<std::string, size_t> index_;
        std::vector<std::pair<std::string, V>> entries_;
    };

    void LoadBuild();
    void ReadLines(Karvo::TextReader& reader);

    FileSystem& fileSystem_;
    bool loaded_ = false;
    std::string formatError_;
    NameMap<std::string> assetPathToBundleName_;
    NameMap<std::vector<std::string>> bundleNameToDependencies_;
    NameMap<std::vector<std::string>> bundleNameToAssets_;
    NameMap<PackInfo> bundleNameToPackInfo_;
};

}  // namespace KarvoSDK
