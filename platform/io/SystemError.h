#pragma once
// Turns a failed system call's errno into the matching exception of IoErrors.h, with a message
// that names the path: "<action> '<path>': <reason>".
#include <string>

namespace engine::io::detail {

// What the path was meant to be, which decides how "does not exist" is reported.
enum class PathKind { File, Directory };

[[noreturn]] void ThrowSystemError(int errnum, const std::string& action, const std::string& path,
                                   PathKind kind = PathKind::File);

}  // namespace engine::io::detail
