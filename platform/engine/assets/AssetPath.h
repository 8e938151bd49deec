#pragma once
// Asset paths inside bundles ("Assets/Demo/Hello.txt") compare ignoring ASCII letter case,
// with "\" and "/" alike.
#include <cstddef>
#include <cstdint>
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
        std::string out(s);
        for (char& c : out) c = KeyChar(c);
        return out;
    }
    static char KeyChar(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c == '\\' ? '/' : c; }

    // Hash and equality of paths as keys, for maps looked up by a path as given without
    // building its key first.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const {
            uint64_t h = 14695981039346656037ull;  // FNV-1a
            for (char c : s) h = (h ^ uint8_t(KeyChar(c))) * 1099511628211ull;
            return size_t(h);
        }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const {
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (KeyChar(a[i]) != KeyChar(b[i])) return false;
            return true;
        }
    };
};

}  // namespace engine
