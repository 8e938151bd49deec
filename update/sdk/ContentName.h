#pragma once
// Content names are plain names in flat locations. A name that could reach outside its
// location — empty, ".", "..", holding "/", "\" or a NUL (which also rules out absolute
// paths) — is refused before anything is opened, created, copied or deleted.
#include <optional>
#include <string>
#include <string_view>

#include "update/sdk/Location.h"

namespace KarvoSDK {

class ContentName {
public:
    // Why the name is not a plain name, or nothing when it is one.
    static std::optional<std::string> Problem(std::string_view name);
    static bool IsPlain(std::string_view name) { return !Problem(name); }
    // Throws engine::io::ArgumentException naming the name, the location and the problem.
    static void Require(std::string_view name, Location location);
};

}  // namespace KarvoSDK
