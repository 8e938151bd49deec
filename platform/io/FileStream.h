#pragma once
// A buffered stream over a file.
//
// Modes: Open (must exist), Create (create or cut to 0), OpenOrCreate, CreateNew (must not
// exist), Truncate (must exist, cut to 0), Append (create if missing, start at the end; the
// stream cannot seek or cut back into the bytes that were there). Create, CreateNew, Truncate
// and Append need write access; Append needs write-only access.
//
// Sharing, as enforced on Linux: the stream takes an advisory flock(2) lock on open, an
// exclusive one for FileShare::None and a shared one for every other value, and holds it until
// Close. So a stream opened with FileShare::None refuses every other FileStream on the same file,
// in this process or another, whichever opened first ("file in use", IOException). Streams
// that both share something never refuse each other: the Read/Write split of FileShare is not
// enforced. The lock is advisory, so programs that do not take flock locks are not stopped; on a
// file system that does not support flock, no lock is taken. The check happens before Create or
// Truncate cut the file, so a refused open leaves the file as it was.
//
// Buffering: one buffer (64 KiB by default) serves either as a read buffer (bytes read ahead
// from the file) or as a write buffer (bytes not yet written), never both at once: a read first
// writes out pending bytes, a write first drops read-ahead bytes, a seek writes out pending
// bytes and keeps read-ahead bytes (they are still right). Requests of a buffer's size or more
// go straight to the file. Other readers of the file see buffered writes only after Flush.
// Files that cannot seek (pipes, terminals) are read and written unbuffered.
//
// Seeking past the end is allowed; writing there extends the file and the gap reads as zeros.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/Stream.h"

namespace engine::io {

enum class FileMode { CreateNew, Create, Open, OpenOrCreate, Truncate, Append };
enum class FileAccess { Read = 1, Write = 2, ReadWrite = 3 };
enum class FileShare { None = 0, Read = 1, Write = 2, ReadWrite = 3 };

const char* ToString(FileMode mode);
const char* ToString(FileAccess access);

class FileStream final : public Stream {
public:
    static constexpr int kDefaultBufferSize = 65536;

    // Access is Write for Append and ReadWrite otherwise; sharing is FileShare::Read.
    FileStream(std::string path, FileMode mode);
    // A bufferSize of 0 or 1 turns buffering off.
    FileStream(std::string path, FileMode mode, FileAccess access, FileShare share = FileShare::Read,
               int bufferSize = kDefaultBufferSize);
    ~FileStream() override;

    // The path as it was given.
    const std::string& Name() const { return path_; }

    using Stream::Flush;
    // Flush(true) also asks the operating system to put the bytes on the device (fsync), so
    // they survive a power loss once the call returns.
    void Flush(bool flushToDisk);

protected:
    bool CanReadCore() const override { return (static_cast<int>(access_) & 1) != 0; }
    bool CanWriteCore() const override { return (static_cast<int>(access_) & 2) != 0; }
    bool CanSeekCore() const override { return seekable_; }
    int64_t LengthCore() const override;
    int64_t PositionCore() const override { return position_; }
    void SetPositionCore(int64_t position) override;
    void SetLengthCore(int64_t length) override;
    int ReadCore(uint8_t* buffer, int count) override;
    void WriteCore(const uint8_t* buffer, int count) override;
    int ReadByteCore() override;
    void WriteByteCore(uint8_t value) override;
    void FlushCore() override;
    void CloseCore() override;
    std::string Describe() const override { return "file '" + path_ + "'"; }

private:
    void Open(FileMode mode, FileShare share);
    uint8_t* Buffer();
    bool Buffered() const { return bufferSize_ > 1 && seekable_; }

    // Copies read-ahead bytes at the position into out; returns how many.
    int TakeFromReadBuffer(uint8_t* out, int count);
    void DiscardReadBuffer() { readLength_ = 0; }
    void FlushWriteBuffer();

    // One read at `offset` (the current offset when the file cannot seek); 0 only at the end.
    int ReadAt(uint8_t* out, size_t count, int64_t offset);
    // Writes everything at `offset` (the current offset when the file cannot seek).
    void WriteAllAt(const uint8_t* data, size_t count, int64_t offset);

    std::string path_;
    FileAccess access_;
    int bufferSize_;
    int fd_ = -1;
    bool seekable_ = true;
    int64_t appendStart_ = -1;  // Append mode: where the file ended when opened; -1 otherwise

    int64_t position_ = 0;
    std::unique_ptr<uint8_t[]> buffer_;  // allocated on first use
    int64_t bufferStart_ = 0;            // file offset of buffer_[0], for read-ahead and pending bytes
    int readLength_ = 0;                 // read-ahead bytes in the buffer (0 while writing)
    int writeLength_ = 0;                // pending bytes in the buffer (0 while reading)
};

}  // namespace engine::io
