#pragma once
// Reads the content shipped inside the installed package (a zip file) in place: the stored
// entries under "assets/" + a base folder are indexed once, at construction, and then opened
// as read-only windows over the package file. Names compare ignoring letter case; names in
// subfolders of the base folder contain "/".
//
//   APKFileSystem apk("bundles");                 // the running engine's package
//   if (apk.Exists("ui/a.bin")) auto s = apk.OpenRead("UI/A.BIN");
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/Stream.h"
#include "update/android/FileInfoIndex.h"

namespace KarvoSDK::Android {

class APKFileSystem {
public:
    // The package is the one the running engine reports as the application's data path.
    explicit APKFileSystem(std::string_view basePath);
    APKFileSystem(std::string packagePath, std::string_view basePath);

    // Backslashes to "/", one leading "/" removed, a trailing "/" added to a non-empty folder.
    static std::string NormalizeBasePath(std::string_view basePath);

    // The package file, opened for reading with other readers allowed.
    std::unique_ptr<engine::io::Stream> OpenAPK() const;

    bool Exists(std::string_view filename) const { return fileInfos_.Contains(filename); }
    // Every indexed name, in package order; valid as long as this reader lives.
    const std::vector<std::string_view>& GetFiles() const { return fileInfos_.Names(); }
    // engine::io::FileNotFoundException naming the file when it is not in the index.
    int64_t GetLength(std::string_view filename) const;
    // A new read-only stream over the entry's bytes, on its own handle of the package.
    // engine::io::FileNotFoundException naming the file when it is not in the index.
    std::unique_ptr<engine::io::Stream> OpenRead(std::string_view filename) const;
    // Where the entry's bytes lie in the package file, to read them in place by other means.
    // engine::io::FileNotFoundException naming the file when it is not in the index.
    const FileInfo& Locate(std::string_view filename) const { return Require(filename); }

    const std::string& packagePath() const { return packagePath_; }
    const std::string& basePath() const { return basePath_; }

private:
    const FileInfo& Require(std::string_view filename) const;

    std::string packagePath_;
    std::string basePath_;
    FileInfoIndex fileInfos_;
};

}  // namespace KarvoSDK::Android
