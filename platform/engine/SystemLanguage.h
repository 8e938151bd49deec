#pragma once
// The device's interface language, as the platform profile sets it.
#include <string>

namespace engine {

enum class SystemLanguage {
    ChineseSimplified,
    ChineseTraditional,
    English,
    Japanese,
    Korean,
    French,
    German,
    Spanish,
    Russian,
    Unknown
};

const char* SystemLanguageName(SystemLanguage language);
// The names above, ignoring case; false for anything else.
bool ParseSystemLanguage(const std::string& text, SystemLanguage& out);

}  // namespace engine
