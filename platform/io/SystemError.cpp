#include "platform/io/SystemError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/io/IoErrors.h"

namespace engine::io::detail {

namespace {

// A missing file whose folder exists is "file not found"; a missing folder on the way is
// "directory not found", which tells the user which part of the path to fix.
bool ParentExists(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) return true;
    std::error_code ec;
    return std::filesystem::is_directory(parent, ec);
}

}  // namespace

void ThrowSystemError(int errnum, const std::string& action, const std::string& path, PathKind kind) {
    std::string message = action + " '" + path + "': " + std::strerror(errnum);
    switch (errnum) {
        case ENOENT:
            if (kind == PathKind::File && ParentExists(path)) throw FileNotFoundException(message);
            throw DirectoryNotFoundException(message);
        case ENOTDIR:
            throw DirectoryNotFoundException(message);
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            throw UnauthorizedAccessException(message);
        default:
            throw IOException(message);
    }
}

}  // namespace engine::io::detail
