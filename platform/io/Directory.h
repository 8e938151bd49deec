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

    // Puts the folder's list of names on the device (fsync of the folder), so that files
    // created, renamed or removed in it stay so after a power loss. A missing folder is
    // DirectoryNotFound; a device error an IOException naming the folder.
    static void Flush(const std::string& path);
    // Puts every byte written so far on the file system that holds `path` on the device, with
    // the folders' names (syncfs): one call for a whole freshly written tree, where an fsync
    // per file would cost a journal commit each. Errors as for Flush.
    static void FlushFileSystem(const std::string& path);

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
