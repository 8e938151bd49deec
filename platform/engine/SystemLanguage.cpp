/*
 * Converts between language values and their names through one table indexed by the enum's number.
 */
#include "platform/engine/SystemLanguage.h"

#include <strings.h>

namespace engine {

namespace {
// The order must match the enum, since positions are cast to values: English is entry 2 in both.
constexpr const char* kNames[] = {"ChineseSimplified",
                                  "ChineseTraditional",
                                  "English",
                                  "Japanese",
                                  "Korean",
                                  "French",
                                  "German",
                                  "Spanish",
                                  "Russian",
                                  "Unknown"};
}

const char* SystemLanguageName(SystemLanguage language) {
    // A negative value becomes a huge size_t here, so the range check below catches it too.
    const auto i = static_cast<size_t>(language);
    return i < std::size(kNames) ? kNames[i] : "Unknown";
}

bool ParseSystemLanguage(const std::string& text, SystemLanguage& out) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (strcasecmp(text.c_str(), kNames[i]) == 0) {
            out = static_cast<SystemLanguage>(i);
            return true;
        }
    return false;
}

}  // namespace engine
