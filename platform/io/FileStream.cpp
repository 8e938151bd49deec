/*
 * Implements a file stream over a Linux descriptor, with one buffer that serves reads or writes in
 * turn. The constructor checks its arguments, then Open gets the descriptor, takes the sharing
 * lock and cuts the file if the mode asks for it. After that, position_ is the logical offset,
 * while bufferStart_ with readLength_ or writeLength_ says which part of the file the buffer
 * covers. Reads and writes go through that window or straight to ReadAt and WriteAllAt, which pass
 * explicit offsets on seekable files. Pending bytes must be flushed before the buffer is reused
 * for reading, the file is resized or the descriptor is closed.
 */
#include "platform/io/FileStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include "platform/io/IoErrors.h"
#include "platform/io/SystemError.h"

namespace engine::io {

using detail::ThrowSystemError;

const char* ToString(FileMode mode) {
    switch (mode) {
        case FileMode::CreateNew:
            return "CreateNew";
        case FileMode::Create:
            return "Create";
        case FileMode::Open:
            return "Open";
        case FileMode::OpenOrCreate:
            return "OpenOrCreate";
        case FileMode::Truncate:
            return "Truncate";
        case FileMode::Append:
            return "Append";
    }
    return "?";
}

const char* ToString(FileAccess access) {
    switch (access) {
        case FileAccess::Read:
            return "Read";
        case FileAccess::Write:
            return "Write";
        case FileAccess::ReadWrite:
            return "ReadWrite";
    }
    return "?";
}

FileStream::FileStream(std::string path, FileMode mode)
    : FileStream(std::move(path), mode, mode == FileMode::Append ? FileAccess::Write : FileAccess::ReadWrite) {}

FileStream::FileStream(std::string path, FileMode mode, FileAccess access, FileShare share, int bufferSize)
    : path_(std::move(path)), access_(access), bufferSize_(bufferSize) {
    // The messages use path_ because path has been moved from. These checks run before Open, so a
    // bad combination of arguments neither creates nor touches a file.
    if (path_.empty()) throw ArgumentException("File path is empty");
    if (bufferSize < 0) {
        throw ArgumentOutOfRangeException("Buffer size is negative (" + std::to_string(bufferSize) + ") for '" + path_ +
                                          "'");
    }
    bool writes = CanWriteCore();
    bool cuts = mode == FileMode::Create || mode == FileMode::CreateNew || mode == FileMode::Truncate;
    if ((cuts || mode == FileMode::Append) && !writes) {
        throw ArgumentException(std::string("FileMode::") + ToString(mode) + " needs write access, but '" + path_ +
                                "' was opened with FileAccess::" + ToString(access));
    }
    if (mode == FileMode::Append && access != FileAccess::Write) {
        throw ArgumentException("FileMode::Append needs FileAccess::Write alone for '" + path_ + "'");
    }
    Open(mode, share);
}

FileStream::~FileStream() { CloseFromDestructor(); }

// The order matters: open without cutting, reject folders, take the lock, and only then truncate.
void FileStream::Open(FileMode mode, FileShare share) {
    int flags = O_CLOEXEC;
    switch (access_) {
        case FileAccess::Read:
            flags |= O_RDONLY;
            break;
        case FileAccess::Write:
            flags |= O_WRONLY;
            break;
        case FileAccess::ReadWrite:
            flags |= O_RDWR;
            break;
    }
    switch (mode) {
        case FileMode::CreateNew:
            flags |= O_CREAT | O_EXCL;
            break;
        case FileMode::Create:
        case FileMode::OpenOrCreate:
        case FileMode::Append:
            flags |= O_CREAT;
            break;
        case FileMode::Open:
        case FileMode::Truncate:
            break;
    }
    // Never O_TRUNC here: the file is cut only after the sharing lock was granted.
    do {
        // A signal may interrupt the call before it opens anything, so EINTR means try again. The
        // 0666 is narrowed by the process's umask.
        fd_ = ::open(path_.c_str(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        if (errno == EEXIST) throw IOException("The file '" + path_ + "' already exists (FileMode::CreateNew)");
        ThrowSystemError(errno, "Could not open file", path_);
    }

    struct stat st {};
    // A throw from here leaves the constructor, so the destructor will not run and the descriptor
    // must be closed by hand. The error arrives as a value because close may change errno.
    auto fail = [this](int err, const char* action) {
        ::close(fd_);
        fd_ = -1;
        ThrowSystemError(err, action, path_);
    };
    if (::fstat(fd_, &st) != 0) fail(errno, "Could not inspect file");
    // Opening a folder read-only succeeds on Linux, so it has to be caught here.
    if (S_ISDIR(st.st_mode)) fail(EISDIR, "Could not open file");

    // LOCK_NB makes a conflict fail at once with EWOULDBLOCK instead of waiting for the other
    // holder.
    int lock = (share == FileShare::None ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int rc = 0;
    do {
        rc = ::flock(fd_, lock);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno == EWOULDBLOCK) {
        ::close(fd_);
        fd_ = -1;
        // A shared request is refused only by an exclusive lock, so the message can name
        // FileShare::None; an exclusive request is refused by either kind.
        throw IOException("The file '" + path_ + "' is in use: another stream holds it" +
                          (share == FileShare::None ? "" : " with FileShare::None"));
    }
    // Any other lock failure means the file system has no flock; the file opens unlocked.

    seekable_ = S_ISREG(st.st_mode) || ::lseek(fd_, 0, SEEK_CUR) >= 0;
    // Pipes and terminals cannot be truncated, and an empty file needs no cut. CreateNew is absent
    // because its file has just been created.
    if ((mode == FileMode::Create || mode == FileMode::Truncate) && st.st_size > 0 && seekable_) {
        if (::ftruncate(fd_, 0) != 0) fail(errno, "Could not truncate file");
    }
    if (mode == FileMode::Append && seekable_) {
        // For a file of 100 bytes both become 100: the first write lands at offset 100, and a seek
        // or cut to 99 is refused.
        appendStart_ = st.st_size;
        position_ = st.st_size;
    }
}

uint8_t* FileStream::Buffer() {
    // Left uninitialised: only bytes read or written into it are ever used, and a 64 KiB
    // zero fill costs sixteen page faults per stream (every log file, every unpacked script).
    if (!buffer_) buffer_.reset(new uint8_t[static_cast<size_t>(bufferSize_)]);
    return buffer_.get();
}

int64_t FileStream::LengthCore() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) ThrowSystemError(errno, "Could not get the length of file", path_);
    int64_t length = st.st_size;
    // Pending bytes may reach past the end of the file on disk. With 100 bytes on disk and 20
    // pending from offset 100 the length is 120; pending bytes that lie inside the file leave it
    // unchanged, hence the max.
    if (writeLength_ > 0) length = std::max(length, bufferStart_ + writeLength_);
    return length;
}

void FileStream::SetPositionCore(int64_t position) {
    if (appendStart_ >= 0 && position < appendStart_) {
        throw IOException("Cannot seek to " + std::to_string(position) + " in file '" + path_ +
                          "': it was opened for Append and its first " + std::to_string(appendStart_) +
                          " bytes cannot be overwritten");
    }
    // Setting the same position again must not flush, or small consecutive writes would lose the
    // benefit of the buffer.
    if (position == position_) return;
    FlushWriteBuffer();
    position_ = position;
}

void FileStream::SetLengthCore(int64_t length) {
    if (appendStart_ >= 0 && length < appendStart_) {
        throw IOException("Cannot cut file '" + path_ + "' to " + std::to_string(length) +
                          " bytes: it was opened for Append with " + std::to_string(appendStart_) + " bytes");
    }
    // Pending bytes go out first; written after a cut, they could make the file longer again.
    // Read-ahead bytes are dropped because they may lie beyond the new end.
    FlushWriteBuffer();
    DiscardReadBuffer();
    int rc = 0;
    do {
        rc = ::ftruncate(fd_, length);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) ThrowSystemError(errno, "Could not set the length of file", path_);
    // Cutting pulls a position beyond the new end back to it; growing leaves the position alone.
    position_ = std::min(position_, length);
}

// Serves only the part of the request that lies inside the read window. With bufferStart_ 100,
// readLength_ 50 and position_ 140, a request for 20 copies 10 bytes and moves the position to
// 150. A position outside the window, as after a seek, yields 0.
int FileStream::TakeFromReadBuffer(uint8_t* out, int count) {
    int64_t end = bufferStart_ + readLength_;
    if (readLength_ == 0 || position_ < bufferStart_ || position_ >= end) return 0;
    int n = static_cast<int>(std::min<int64_t>(count, end - position_));
    std::memcpy(out, buffer_.get() + (position_ - bufferStart_), static_cast<size_t>(n));
    position_ += n;
    return n;
}

// Takes what the read window holds, then makes at most one more read from the file, so the result
// can be less than count. With 30 bytes left in the window and 100 wanted, it copies 30, refills
// the buffer at the new position and copies up to 70 more.
int FileStream::ReadCore(uint8_t* out, int count) {
    FlushWriteBuffer();
    int done = TakeFromReadBuffer(out, count);
    if (done == count) return done;
    int want = count - done;
    if (!Buffered() || want >= bufferSize_) {
        int n = ReadAt(out + done, static_cast<size_t>(want), position_);
        position_ += n;
        return done + n;
    }
    bufferStart_ = position_;
    // Cleared before the read so that, if ReadAt throws, old bytes are not taken for data at the
    // new bufferStart_.
    readLength_ = 0;
    readLength_ = ReadAt(Buffer(), static_cast<size_t>(bufferSize_), position_);
    return done + TakeFromReadBuffer(out + done, want);
}

int FileStream::ReadByteCore() {
    uint8_t b = 0;
    // The quick path for a byte already read ahead; anything else goes through ReadCore, where a
    // count of 0 becomes -1 for the end.
    if (writeLength_ == 0 && TakeFromReadBuffer(&b, 1) == 1) return b;
    return ReadCore(&b, 1) == 0 ? -1 : b;
}

void FileStream::WriteCore(const uint8_t* data, int count) {
    DiscardReadBuffer();
    // The buffer can hold one unbroken run only, so it is flushed when the new data does not
    // follow on or does not fit. With 65000 bytes pending in a 65536-byte buffer, 1000 more make
    // 66000: the 65000 go out and the 1000 start a new run.
    if (writeLength_ > 0 && (bufferStart_ + writeLength_ != position_ || writeLength_ + count > bufferSize_)) {
        FlushWriteBuffer();
    }
    // A request this large cannot fit beside pending bytes, so the test above has already flushed
    // them and the file receives the data in order.
    if (!Buffered() || count >= bufferSize_) {
        WriteAllAt(data, static_cast<size_t>(count), position_);
        position_ += count;
        return;
    }
    if (writeLength_ == 0) bufferStart_ = position_;
    std::memcpy(Buffer() + writeLength_, data, static_cast<size_t>(count));
    writeLength_ += count;
    position_ += count;
}

void FileStream::WriteByteCore(uint8_t value) {
    // Pending bytes imply that buffering is on and no read-ahead is held, so a byte that follows
    // on can be stored directly. A full or empty buffer is left to WriteCore.
    if (writeLength_ > 0 && writeLength_ < bufferSize_ && bufferStart_ + writeLength_ == position_) {
        buffer_[static_cast<size_t>(writeLength_++)] = value;
        ++position_;
        return;
    }
    WriteCore(&value, 1);
}

void FileStream::FlushWriteBuffer() {
    if (writeLength_ == 0) return;
    // The pending bytes are given up even if the write fails, so one failure is reported once
    // rather than again by every later call.
    size_t n = static_cast<size_t>(writeLength_);
    writeLength_ = 0;
    WriteAllAt(buffer_.get(), n, bufferStart_);
}

void FileStream::FlushCore() { FlushWriteBuffer(); }

void FileStream::Flush(bool flushToDisk) {
    // fsync covers only what the kernel already has, so the stream's own buffer must be written
    // out first.
    Flush();
    if (!flushToDisk) return;
    // EINVAL and EROFS are what fsync gives for files that do not support syncing, such as pipes;
    // these are not treated as failures.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
        ThrowSystemError(errno, "Could not flush file to disk", path_);
    }
}

// A failed flush is held back until the descriptor is closed, so the lock is released either way.
// That first error is the one reported, in preference to one from close.
void FileStream::CloseCore() {
    std::exception_ptr error;
    try {
        FlushWriteBuffer();
    } catch (...) {
        error = std::current_exception();
    }
    // Closing the descriptor also releases the sharing lock.
    if (fd_ >= 0 && ::close(fd_) != 0 && !error && errno != EINTR) {
        int err = errno;
        // Linux gives up the descriptor even when close reports an error, so it is forgotten and
        // not closed twice; the number may by then belong to another file.
        fd_ = -1;
        ThrowSystemError(err, "Could not close file", path_);
    }
    fd_ = -1;
    buffer_.reset();
    if (error) std::rethrow_exception(error);
}

int FileStream::ReadAt(uint8_t* out, size_t count, int64_t offset) {
    for (;;) {
        // pread leaves the kernel's own offset alone, so position_ is what counts; a pipe has no
        // offsets and needs plain read.
        ssize_t n = seekable_ ? ::pread(fd_, out, count, offset) : ::read(fd_, out, count);
        if (n >= 0) return static_cast<int>(n);
        if (errno != EINTR) ThrowSystemError(errno, "Could not read from file", path_);
    }
}

void FileStream::WriteAllAt(const uint8_t* data, size_t count, int64_t offset) {
    // The system may accept only part of the data. If 4 of 10 bytes are taken, the next round
    // writes the remaining 6 at offset + 4.
    while (count > 0) {
        ssize_t n = seekable_ ? ::pwrite(fd_, data, count, offset) : ::write(fd_, data, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowSystemError(errno, "Could not write to file", path_);
        }
        data += n;
        count -= static_cast<size_t>(n);
        offset += n;
    }
}

}  // namespace engine::io
