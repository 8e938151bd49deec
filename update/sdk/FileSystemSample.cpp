/*
 * Resolves a location to its folder but refuses Initial, which also stops the base class's disk
 * reads of Initial.
 */
#include "update/sdk/FileSystemSample.h"

#include "update/karvo/Errors.h"

namespace KarvoSDK {

std::string FileSystemSample::GetPath(Location location) const {
    if (location == Location::Initial)
        throw Karvo::InvalidOperationException(
            "The Initial location has no folder here; it is read through the package");
    return MyFileSystem::GetPath(location);
}

}  // namespace KarvoSDK
