#pragma once
// The resource subsystem's storage: the three content locations as folders, Initial read
// straight out of the installed package on Android (through the package reader over its
// "bundles" folder) and from "<streaming assets>/bundles" elsewhere; Download and Update are
// "download" and "update" under the persistent data directory, made when missing.
//
// It behaves as the update SDK's own storage does, except that file-system errors of Delete
// propagate to the caller instead of being logged. An unknown location value throws
// engine::io::DirectoryNotFoundException from every path-based operation.
#include <string>

#include "update/sdk/MyFileSystem.h"

namespace com::tolva::plugin::res {

class FileManager : public KarvoSDK::MyFileSystem {
public:
    // Over the running engine's application paths and log.
    FileManager() = default;
    FileManager(const engine::Application& application, engine::Log& log) : MyFileSystem(application, log) {}

    std::string LocationToPath(KarvoSDK::Location location) const { return GetPath(location); }
    using MyFileSystem::GetPath;

    // Initial: nothing. Elsewhere the file is deleted; errors propagate.
    void Delete(KarvoSDK::Location location, const std::string& filename) override;
};

}  // namespace com::tolva::plugin::res
