#pragma once
// Path string helpers. Paths use "/" as the separator, as the host's own paths do.
//
// GetFileName, GetFileNameWithoutExtension, GetExtension, ChangeExtension and GetDirectoryName
// also accept "\" as a separator: content names inside packages made on Windows arrive with
// backslashes ("Lua\\main.lua") and must split the same way. Combine accepts either at the end
// of a part (and adds "/" otherwise); IsPathRooted and GetFullPath know only "/".
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

class Path {
public:
    static constexpr char DirectorySeparatorChar = '/';
    static constexpr char AltDirectorySeparatorChar = '\\';

    // Joins parts with "/". Empty parts are skipped; a rooted part drops everything before it.
    static std::string Combine(std::string_view first, std::string_view second);
    template <typename... More>
    static std::string Combine(std::string_view first, std::string_view second, std::string_view third,
                               const More&... more) {
        return Combine(Combine(first, second), third, more...);
    }
    static std::string Combine(const std::vector<std::string>& parts);

    // "a/b/c.txt" -> "c.txt"; "a/b/" -> "".
    static std::string GetFileName(std::string_view path);
    // "a/b/c.tar.gz" -> "c.tar"; ".profile" -> "".
    static std::string GetFileNameWithoutExtension(std::string_view path);
    // The extension with its dot: "a/b.txt" -> ".txt"; "a/b" and "a/b." -> "".
    static std::string GetExtension(std::string_view path);
    // Everything before the file name, without trailing separators: "a/b/c" -> "a/b",
    // "/a" -> "/". Empty for a bare file name and for a root ("/"), which has no parent.
    static std::string GetDirectoryName(std::string_view path);
    // Replaces (or adds) the file name's extension; `extension` may start with a dot or not.
    // An empty extension removes the extension and its dot.
    static std::string ChangeExtension(std::string_view path, std::string_view extension);
    static bool HasExtension(std::string_view path) { return !GetExtension(path).empty(); }
    // True for paths that start at the root: "/a".
    static bool IsPathRooted(std::string_view path);
    // The absolute form against the current folder, with "." and ".." resolved by text (links
    // are not followed, the path need not exist). Throws ArgumentException for an empty path.
    static std::string GetFullPath(std::string_view path);

    static bool IsSeparator(char c) { return c == DirectorySeparatorChar || c == AltDirectorySeparatorChar; }
};

}  // namespace engine::io
