#pragma once
// Orders content versions ("resVer" of the build configuration, "1.2.10"): dot-separated parts
// compared one by one, numerically when both are decimal digits, else as text; a missing part
// counts as "0" ("1.2" equals "1.2.0"). So "1.10" is newer than "1.9".
#include <string_view>

namespace KarvoSDK {

class ContentVersion {
public:
    // Negative when a is older than b, 0 when they are the same version, positive when newer.
    static int Compare(std::string_view a, std::string_view b);
};

}  // namespace KarvoSDK
