#include "update/android/APKFileSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/io/FileStream.h"
#include "platform/io/IoErrors.h"
#include "update/android/Utility.h"
#include "update/karvo/SubReadStream.h"

namespace KarvoSDK::Android {

APKFileSystem::APKFileSystem(std::string_view basePath)
    : APKFileSystem(engine::Engine::Current().application().dataPath(), basePath) {}

APKFileSystem::APKFileSystem(std::string packagePath, std::string_view basePath)
    : packagePath_(std::move(packagePath)), basePath_(NormalizeBasePath(basePath)) {
    // Unbuffered: the index reads exactly what it needs (the directory in one piece, the local
    // headers in small windows) rather than a buffer's worth at every local header. Many local
    // headers are read by a few threads, each on a handle of its own.
    auto openUnbuffered = [this] {
        return std::make_unique<engine::io::FileStream>(packagePath_, engine::io::FileMode::Open,
                                                        engine::io::FileAccess::Read, engine::io::FileShare::Read, 0);
    };
    auto package = openUnbuffered();
    Utility::GetFileInfosFromAPK(*package, basePath_, fileInfos_, openUnbuffered);
    package->Close();
}

std::string APKFileSystem::NormalizeBasePath(std::string_view basePath) {
    std::string path(basePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::unique_ptr<engine::io::Stream> APKFileSystem::OpenAPK() const {
    return std::make_unique<engine::io::FileStream>(packagePath_, engine::io::FileMode::Open,
                                                    engine::io::FileAccess::Read, engine::io::FileShare::Read);
}

const FileInfo& APKFileSystem::Require(std::string_view filename) const {
    const FileInfo* info = fileInfos_.Find(filename);
    if (!info)
        throw engine::io::FileNotFoundException("'" + std::string(filename) + "' is not in the package '" +
                                                packagePath_ + "' under 'assets/" + basePath_ + "'");
    return *info;
}

int64_t APKFileSystem::GetLength(std::string_view filename) const { return Require(filename).size; }

std::unique_ptr<engine::io::Stream> APKFileSystem::OpenRead(std::string_view filename) const {
    const FileInfo& info = Require(filename);
    return std::make_unique<Karvo::SubReadStream>(OpenAPK(), info.start, info.size);
}

}  // namespace KarvoSDK::Android
