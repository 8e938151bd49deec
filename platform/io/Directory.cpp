/*
 * Lists, creates, deletes and flushes folders, turning failures of std::filesystem and of the
 * system calls into the io layer's exceptions with the folder named. Both listing calls go through
 * List, which checks the folder, lets Collect walk it and sorts the result. Flush and
 * FlushFileSystem share SyncFolder and differ only in the call they make on the open descriptor.
 * No state is kept between calls, so the folder may change between a check and the step that
 * follows it.
 */
#include "platform/io/Directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/io/IoErrors.h"
#include "platform/io/Path.h"
#include "platform/io/SystemError.h"

namespace engine::io {

namespace fs = std::filesystem;
using detail::PathKind;
using detail::ThrowSystemError;

namespace {

enum class EntryKind { Files, Directories };

void RequireDirectory(const std::string& path, const char* action) {
    if (path.empty()) throw ArgumentException("Folder path is empty");
    std::error_code ec;
    // Follows links, so a link to a folder is accepted as a folder.
    fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) ThrowSystemError(ENOENT, action, path, PathKind::Directory);
    if (!fs::is_directory(st)) throw IOException(std::string(action) + " '" + path + "': it is not a folder");
}

void Collect(const std::string& dir, std::string_view pattern, SearchOption option, EntryKind kind,
             std::vector<std::string>& out) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) ThrowSystemError(ec.value(), "Could not list folder", dir, PathKind::Directory);
    // A failed increment turns the iterator into the end iterator, so the loop stops as if
    // finished; the check after it tells an error from a real end.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        // Follows links too: a link to a folder counts as a folder, while a broken link yields
        // false and is listed among the files.
        bool isDir = it->is_directory(typeError);
        std::string name = it->path().filename().string();
        std::string full = Path::Combine(dir, name);
        // The pattern filters only what is reported, not where the walk goes: with "*.txt" a
        // folder named "sub" is still entered when all levels are asked for.
        if ((kind == EntryKind::Directories) == isDir && Directory::MatchesPattern(name, pattern)) {
            out.push_back(full);
        }
        // Links to folders are listed but not entered, so a link loop cannot recurse forever.
        if (isDir && option == SearchOption::AllDirectories && !it->is_symlink(typeError)) {
            Collect(full, pattern, option, kind, out);
        }
    }
    if (ec) ThrowSystemError(ec.value(), "Could not list folder", dir, PathKind::Directory);
}

std::vector<std::string> List(const std::string& path, std::string_view pattern, SearchOption option, EntryKind kind) {
    RequireDirectory(path, "Could not list folder");
    std::vector<std::string> out;
    Collect(path, pattern, option, kind, out);
    // The file system returns entries in no set order; sorting the full paths gives callers a
    // repeatable one.
    std::sort(out.begin(), out.end());
    return out;
}

// Runs `sync` on a descriptor of the folder `path`, naming the folder in the error.
template <typename Sync>
void SyncFolder(const std::string& path, const char* action, Sync sync) {
    if (path.empty()) throw ArgumentException("Folder path is empty");
    // O_DIRECTORY makes the open fail for anything but a folder, so a plain file is reported here
    // and never synced.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) ThrowSystemError(errno, action, path, PathKind::Directory);
    const int rc = sync(fd);
    // Saved before close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    // EINVAL and EROFS are how a file system says it cannot sync this descriptor; they are
    // tolerated, while real failures such as EIO throw.
    if (rc != 0 && err != EINVAL && err != EROFS) ThrowSystemError(err, action, path, PathKind::Directory);
}

}  // namespace

// Syncing a folder makes its entries durable, such as a file just created or renamed in it. The
// contents of those files need their own sync.
void Directory::Flush(const std::string& path) {
    SyncFolder(path, "Could not flush folder to disk", [](int fd) { return ::fsync(fd); });
}

// Linux's syncfs writes out the whole file system that holds the folder, not just what lies under
// it, so it can take far longer than Flush.
void Directory::FlushFileSystem(const std::string& path) {
    SyncFolder(path, "Could not flush the file system to disk", [](int fd) { return ::syncfs(fd); });
}

bool Directory::Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

void Directory::CreateDirectory(const std::string& path) {
    if (path.empty()) throw ArgumentException("Folder path is empty");
    std::error_code ec;
    // Creates missing parents as well, and a folder that already exists is not an error.
    fs::create_directories(path, ec);
    if (!ec) return;
    // The file may be at the path itself or at one of its parents, as when "a" is a file and "a/b"
    // is asked for.
    if (ec == std::errc::file_exists || ec == std::errc::not_a_directory) {
        throw IOException("Could not create folder '" + path + "': a file is in the way");
    }
    ThrowSystemError(ec.value(), "Could not create folder", path, PathKind::Directory);
}

void Directory::Delete(const std::string& path, bool recursive) {
    if (path.empty()) throw ArgumentException("Folder path is empty");
    std::error_code ec;
    // Looks at the entry itself without following a link, so that a link to a folder can be told
    // from the folder.
    fs::file_status link = fs::symlink_status(path, ec);
    if (ec || !fs::exists(link)) ThrowSystemError(ENOENT, "Could not delete folder", path, PathKind::Directory);
    if (fs::is_symlink(link)) {
        if (!fs::is_directory(path, ec)) {
            throw IOException("Could not delete folder '" + path + "': it is not a folder");
        }
        // Removes only the link, even when recursive is set; the folder it points to keeps its
        // contents.
        fs::remove(path, ec);
    } else if (!fs::is_directory(link)) {
        throw IOException("Could not delete folder '" + path + "': it is not a folder");
    } else if (recursive) {
        // Not atomic: if it fails partway, what was already deleted stays deleted.
        fs::remove_all(path, ec);
    } else {
        fs::remove(path, ec);
        if (ec == std::errc::directory_not_empty) {
            throw IOException("Could not delete folder '" + path + "': it is not empty");
        }
    }
    if (ec) ThrowSystemError(ec.value(), "Could not delete folder", path, PathKind::Directory);
}

std::vector<std::string> Directory::GetFiles(const std::string& path, std::string_view pattern, SearchOption option) {
    return List(path, pattern, option, EntryKind::Files);
}

std::vector<std::string> Directory::GetDirectories(const std::string& path, std::string_view pattern,
                                                   SearchOption option) {
    return List(path, pattern, option, EntryKind::Directories);
}

// Compares bytes with case, and '?' takes exactly one byte. For "a.b.txt" and "*.txt", the first
// '.' matches but 'b' is not 't', so the star takes one more byte and the match restarts after it,
// until ".txt" fits at the end. Remembering only the last star is enough, since a later star can
// absorb whatever an earlier one left.
bool Directory::MatchesPattern(std::string_view name, std::string_view pattern) {
    // Greedy match with one backtrack point: the last "*" seen.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Leftover pattern means no match, so "*.*" rejects "readme", which has no dot, and an empty
    // pattern fits only an empty name.
    return p == pattern.size();
}

}  // namespace engine::io
