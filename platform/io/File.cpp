/*
 * Reads, writes, copies, moves and deletes whole files by path, keeping no state between calls.
 * Content passes through a FileStream that lives for one call, so that class's sharing lock
 * applies to it; the existence, length, delete and rename steps call the system directly and take
 * no lock. Move falls back on Copy and then Delete when a rename cannot cross file systems. Failed
 * system calls pass their errno to ThrowSystemError along with the path concerned.
 */
#include "platform/io/File.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/io/FileStream.h"
#include "platform/io/IoErrors.h"
#include "platform/io/SystemError.h"

namespace engine::io {

using detail::ThrowSystemError;

namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Close is called here because it writes the buffered bytes and may throw; a full disk then
// reaches the caller, which a destructor could not arrange.
void WriteWhole(const std::string& path, FileMode mode, std::span<const uint8_t> bytes) {
    FileStream out(path, mode, FileAccess::Write, FileShare::Read);
    out.Write(bytes);
    out.Close();
}

// Stats a path; returns false (errno set) when that fails.
bool Stat(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

}  // namespace

bool File::Exists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link whose target is gone counts as missing, and so does a path
    // that cannot be reached.
    return !path.empty() && Stat(path, st) && !S_ISDIR(st.st_mode);
}

std::vector<uint8_t> File::ReadAllBytes(const std::string& path) {
    FileStream in(path, FileMode::Open, FileAccess::Read, FileShare::Read);
    return in.ReadToEnd();
}

void File::WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes) {
    WriteWhole(path, FileMode::Create, bytes);
}

std::string File::ReadAllText(const std::string& path) {
    std::vector<uint8_t> bytes = ReadAllBytes(path);
    // The size test comes first so that shorter files are not indexed past their end. The five
    // bytes EF BB BF 68 69 give skip 3 and the text "hi".
    size_t skip = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
}

void File::WriteAllText(const std::string& path, std::string_view text) {
    WriteWhole(path, FileMode::Create, Bytes(text));
}

void File::AppendAllText(const std::string& path, std::string_view text) {
    WriteWhole(path, FileMode::Append, Bytes(text));
}

void File::Delete(const std::string& path) {
    if (path.empty()) throw ArgumentException("File path is empty");
    if (::unlink(path.c_str()) == 0) return;
    int err = errno;
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist and there
    // is nothing to delete.
    if (err == ENOENT || err == ENOTDIR) return;
    ThrowSystemError(err, "Could not delete file", path);
}

void File::Move(const std::string& source, const std::string& destination, bool overwrite) {
    if (source.empty() || destination.empty()) throw ArgumentException("File::Move needs two non-empty paths");
    struct stat st {};
    // Checked before renaming so that a missing source is reported under its own name; the last
    // throw below names the destination.
    if (!Stat(source, st)) ThrowSystemError(errno, "Could not move file", source);
    // rename would move a folder just as readily, so folders are turned away here.
    if (S_ISDIR(st.st_mode)) throw FileNotFoundException("Could not move file '" + source + "': it is a folder");

    // RENAME_NOREPLACE has the kernel test for the destination and rename in one step.
    int rc = overwrite ? ::rename(source.c_str(), destination.c_str())
                       : ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE);
    if (rc == 0) return;
    int err = errno;
    if (!overwrite && (err == EINVAL || err == ENOSYS)) {
        // The file system cannot rename without replacing: check, then rename.
        if (Exists(destination)) throw IOException("Could not move to '" + destination + "': the file exists");
        if (::rename(source.c_str(), destination.c_str()) == 0) return;
        // The checks below must judge this second attempt; it may fail with EXDEV, which still
        // leads to the copy.
        err = errno;
    }
    if (err == EEXIST) throw IOException("Could not move to '" + destination + "': the file exists");
    if (err == EISDIR) throw IOException("Could not move to '" + destination + "': it is a folder");
    // The source goes only after Copy has returned with the destination closed; if Copy throws,
    // the source is still there.
    if (err == EXDEV) {
        Copy(source, destination, overwrite);
        Delete(source);
        return;
    }
    ThrowSystemError(err, "Could not move file to", destination);
}

void File::Copy(const std::string& source, const std::string& destination, bool overwrite) {
    if (source.empty() || destination.empty()) throw ArgumentException("File::Copy needs two non-empty paths");
    // Opening the source first means that an unreadable source fails before the destination is
    // created or cut.
    FileStream in(source, FileMode::Open, FileAccess::Read, FileShare::Read);
    struct stat srcStat {
    }, dstStat{};
    if (!Stat(source, srcStat)) ThrowSystemError(errno, "Could not copy file", source);
    if (Stat(destination, dstStat)) {
        // Comparing device and inode also catches hard links, symbolic links and other spellings
        // of one path. Without this, FileMode::Create would cut the file to nothing before its
        // bytes were read.
        if (srcStat.st_dev == dstStat.st_dev && srcStat.st_ino == dstStat.st_ino) {
            throw IOException("Could not copy '" + source + "' to '" + destination + "': they are the same file");
        }
        if (S_ISDIR(dstStat.st_mode)) {
            throw UnauthorizedAccessException("Could not copy to '" + destination + "': it is a folder");
        }
    }
    // CreateNew makes the open itself refuse an existing destination, so overwrite needs no
    // separate test.
    FileStream out(destination, overwrite ? FileMode::Create : FileMode::CreateNew, FileAccess::Write, FileShare::Read);
    in.CopyTo(out);
    out.Close();
    std::error_code ignored;  // the bytes are there; permission bits are a courtesy
    // The mask drops the file type bits: a regular file's 0100644 becomes 0644.
    std::filesystem::permissions(destination, static_cast<std::filesystem::perms>(srcStat.st_mode & 07777), ignored);
}

int64_t File::GetLength(const std::string& path) {
    struct stat st {};
    if (!Stat(path, st)) ThrowSystemError(errno, "Could not get the length of file", path);
    if (S_ISDIR(st.st_mode))
        throw FileNotFoundException("Could not get the length of file '" + path + "': it is a folder");
    return st.st_size;
}

}  // namespace engine::io
