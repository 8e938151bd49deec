#pragma once
// The host's storage: Initial is the package's "bundles" folder, Download and Update the
// "download" and "update" folders under the persistent data directory (made when missing).
//
// On Android Initial is read in place from the package zip through the package reader; on the
// other platforms, where the package is a folder, from "<streaming assets>/bundles" on disk.
// Either way Initial is read-only: Open ignores mode and access and returns a read stream,
// Delete does nothing.
//
// Every name must be a plain file name (ContentName); anything else is refused with
// engine::io::ArgumentException before a file is touched (Delete logs the refusal instead).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "update/android/APKFileSystem.h"
#include "update/sdk/FileSystem.h"

namespace KarvoSDK {

class MyFileSystem : public FileSystem {
public:
    static inline const std::string kPackageFolder = "bundles";
    static inline const std::string kDownloadFolder = "download";
    static inline const std::string kUpdateFolder = "update";

    // Over the running engine's application paths and log.
    MyFileSystem();
    MyFileSystem(const engine::Application& application, engine::Log& log);

    bool Exists(Location location, const std::string& filename) override;
    // Failures are written to the engine log as errors, never thrown.
    void Delete(Location location, const std::string& filename) override;
    // 0 for a missing file outside the package; FileNotFoundException for one inside it.
    int64_t GetLength(Location location, const std::string& filename) override;
    void Copy(Location location, const std::string& filename, Location location2,
              const std::string& filename2) override;
    std::vector<std::string> GetFiles(Location location) override;
    // Download and Update: read access shares with other readers, any other access is exclusive.
    std::unique_ptr<engine::io::Stream> Open(Location location, const std::string& filename, engine::io::FileMode mode,
                                             engine::io::FileAccess access) override;
    // One flush of the folder's file system (the package is read-only: nothing to do).
    void Flush(Location location) override;

    // The folder of a location; DirectoryNotFoundException for a value outside 1 to 3.
    virtual std::string GetPath(Location location) const;
    // The folder joined with the (checked) name.
    std::string GetPath(Location location, const std::string& filename) const;

    // The package reader serving Initial on Android; null elsewhere.
    const Android::APKFileSystem* package() const { return apk_.get(); }

protected:
    // Delete without catching anything.
    void DeleteFile(Location location, const std::string& filename);
    engine::Log& log() const { return log_; }

private:
    // Throws DirectoryNotFoundException for a value outside 1 to 3.
    static void RequireLocation(Location location);

    engine::Log& log_;
    std::string initialPath_;
    std::string downloadPath_;
    std::string updatePath_;
    std::unique_ptr<Android::APKFileSystem> apk_;
};

}  // namespace KarvoSDK
