#pragma once
// Folder helpers.
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

enum class SearchOption { TopDirectoryOnly, AllDirectories };

class Directory {
public:
    // True for an existing folder (or a link to one). Never throws.
    static bool Exists(const std::string& path);
    // Creates the folder and any missing parents; an existing folder is fine. A file in the way
    // is an IOException.
    static void CreateDirectory(const std::string& path);
    // Without recursive the folder must be empty. A missing folder is DirectoryNotFound.
    // A link to a folder is removed itself, never what it points at.
    static void Delete(const std::string& path, bool recursive = false);

    // Paths (the folder joined with each name) of the files / folders whose names match
    // `pattern`, sorted by path. In a pattern "*" matches any run of characters and "?" any one
    // character ("*", "*.lua", "bundle_??.bin"); the match is case-sensitive.
    static std::vector<std::string> GetFiles(const std::string& path, std::string_view pattern = "*",
                                             SearchOption option = SearchOption::TopDirectoryOnly);
    static std::vector<std::string> GetDirectories(const std::string& path, std::string_view pattern = "*",
                                                   SearchOption option = SearchOption::TopDirectoryOnly);

    // The wildcard match GetFiles uses, on a single name.
    static bool MatchesPattern(std::string_view name, std::string_view pattern);
};

}  // namespace engine::io
