/*
 * Maps each location to a folder, or to the Android package reader, and does the file work there.
 * Calls check the location first, and the file name where there is one, then go to the reader for
 * Initial when it exists, or else to disk under the path the virtual GetPath returns. The folders
 * are fixed at construction; the log is held by reference and must outlive the object. Copy is
 * built on Open and so follows the same routing and sharing rules.
 */
#include "update/sdk/MyFileSystem.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/IoErrors.h"
#include "platform/io/Path.h"
#include "update/karvo/Util.h"
#include "update/sdk/ContentName.h"

namespace KarvoSDK {

using engine::io::FileAccess;
using engine::io::FileMode;
using engine::io::FileShare;
using engine::io::FileStream;
using engine::io::Path;

namespace {
constexpr int kCopyBufferSize = 65536;
}

MyFileSystem::MyFileSystem() : MyFileSystem(engine::Engine::Current().application(), engine::Engine::Current().log()) {}

MyFileSystem::MyFileSystem(const engine::Application& application, engine::Log& log)
    : log_(log),
      initialPath_(Path::Combine(application.streamingAssetsPath(), kPackageFolder)),
      downloadPath_(Path::Combine(application.persistentDataPath(), kDownloadFolder)),
      updatePath_(Path::Combine(application.persistentDataPath(), kUpdateFolder)) {
    // The reader exists on Android alone, and the other methods test apk_ rather than the platform
    // to choose between package and disk.
    if (application.platform() == engine::RuntimePlatform::Android)
        apk_ = std::make_unique<Android::APKFileSystem>(application.dataPath(), kPackageFolder);
    // Both writable folders are made up front, so that a later Open in a creating mode finds its
    // parent folder.
    engine::io::Directory::CreateDirectory(downloadPath_);
    engine::io::Directory::CreateDirectory(updatePath_);
}

void MyFileSystem::RequireLocation(Location location) {
    // An enum class can hold a number outside its named values after a cast: 7 is refused here and
    // reported as "Location(7)".
    if (location != Location::Initial && location != Location::Download && location != Location::Update)
        throw engine::io::DirectoryNotFoundException("There is no storage location " + LocationName(location) +
                                                     " (the locations are Initial, Download and Update)");
}

std::string MyFileSystem::GetPath(Location location) const {
    RequireLocation(location);
    switch (location) {
        case Location::Initial:
            return initialPath_;
        case Location::Download:
            return downloadPath_;
        // Stands for Update alone, since RequireLocation has already refused values outside the
        // three.
        default:
            return updatePath_;
    }
}

std::string MyFileSystem::GetPath(Location location, const std::string& filename) const {
    ContentName::Require(filename, location);
    // The one-argument GetPath is virtual, so a subclass that changes or refuses a folder affects
    // named paths as well.
    return Path::Combine(GetPath(location), filename);
}

bool MyFileSystem::Exists(Location location, const std::string& filename) {
    RequireLocation(location);
    ContentName::Require(filename, location);
    if (location == Location::Initial && apk_) return apk_->Exists(filename);
    return engine::io::File::Exists(GetPath(location, filename));
}

void MyFileSystem::DeleteFile(Location location, const std::string& filename) {
    RequireLocation(location);
    if (location == Location::Initial) return;
    engine::io::File::Delete(GetPath(location, filename));
}

void MyFileSystem::Delete(Location location, const std::string& filename) {
    // The location and name checks run inside the try too, so a refused argument is logged just
    // like a failed disk delete.
    try {
        DeleteFile(location, filename);
    } catch (const std::exception& e) {
        log_.Error(e.what());
    }
}

int64_t MyFileSystem::GetLength(Location location, const std::string& filename) {
    RequireLocation(location);
    ContentName::Require(filename, location);
    if (location == Location::Initial) {
        if (apk_) return apk_->GetLength(filename);
        return engine::io::File::GetLength(GetPath(location, filename));
    }
    return Karvo::Util::GetFileSize(GetPath(location, filename));
}

void MyFileSystem::Copy(Location location, const std::string& filename, Location location2,
                        const std::string& filename2) {
    // The source is opened before the target because Create truncates: a missing source must fail
    // while an existing target is still intact.
    auto source = Open(location, filename, FileMode::Open, FileAccess::Read);
    auto target = Open(location2, filename2, FileMode::Create, FileAccess::Write);
    std::vector<uint8_t> buffer(kCopyBufferSize);
    for (;;) {
        // A read may return fewer bytes than asked for, so only n bytes are written, and only 0
        // means the end. With full reads, a file of 150000 bytes goes over as 65536, 65536 and
        // 18928.
        int n = source->Read(buffer.data(), 0, kCopyBufferSize);
        if (n == 0) break;
        target->Write(buffer.data(), 0, n);
    }
    target->Close();
    source->Close();
}

std::vector<std::string> MyFileSystem::GetFiles(Location location) {
    RequireLocation(location);
    std::vector<std::string> names;
    if (location == Location::Initial && apk_) {
        // Entries with a slash lie in subfolders and could not be opened by a plain file name, so
        // they are left out. The rest are copied into strings that the caller owns.
        for (std::string_view name : apk_->GetFiles())
            if (name.find('/') == std::string_view::npos) names.emplace_back(name);
        return names;
    }
    std::string folder = GetPath(location);
    // A folder removed since construction counts as empty instead of failing the listing.
    if (!engine::io::Directory::Exists(folder)) return names;
    for (const std::string& path : engine::io::Directory::GetFiles(folder)) names.push_back(Path::GetFileName(path));
    return names;
}

std::unique_ptr<engine::io::Stream> MyFileSystem::Open(Location location, const std::string& filename, FileMode mode,
                                                       FileAccess access) {
    RequireLocation(location);
    ContentName::Require(filename, location);
    if (location == Location::Initial) {
        if (apk_) return apk_->OpenRead(filename);
        return std::make_unique<FileStream>(GetPath(location, filename), FileMode::Open, FileAccess::Read,
                                            FileShare::Read);
    }
    FileShare share = access == FileAccess::Read ? FileShare::Read : FileShare::None;
    return std::make_unique<FileStream>(GetPath(location, filename), mode, access, share);
}

void MyFileSystem::Flush(Location location) {
    RequireLocation(location);
    if (location != Location::Initial) engine::io::Directory::FlushFileSystem(GetPath(location));
}

}  // namespace KarvoSDK
