#pragma once
// Asset paths inside bundles ("Assets/Demo/Hello.txt") compare ignoring ASCII letter case,
// with "\" and "/" alike.
#include <string>
#include <string_view>

namespace engine {

struct AssetPath {
    static std::string Lower(std::string_view s) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return out;
    }
    // The form paths are compared in: lower case, forward slashes.
    static std::string Key(std::string_view s) {
        std::string out = Lower(s);
        for (char& c : out)
            if (c == '\\') c = '/';
        return out;
    }
};

}  // namespace engine
