#pragma once
// A sequence of bytes that can be read, written and sought, with the semantics the rest of the
// host is written against:
//   - Read returns how many bytes it produced; fewer than asked is normal, 0 means the end.
//   - Seeking past the end is allowed; a write there extends the stream, filling the gap with 0.
//   - Every operation on a closed stream throws ObjectDisposedException; Close is idempotent.
//   - Reading a stream that cannot read (writing one that cannot write, seeking one that cannot
//     seek) throws NotSupportedException.
//
// The public functions check arguments and state once, here, and then call the protected
// *Core hooks, so a derived stream (a file, a memory block, a window over another stream)
// only implements the work. The hooks may assume: the stream is open, the capability they
// need was reported, counts are >= 1 and positions >= 0.
//
// A derived stream releases its resources in CloseCore and calls CloseFromDestructor() in its
// own destructor (the base destructor runs too late to reach the derived hooks).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::io {

enum class SeekOrigin { Begin, Current, End };

class Stream {
public:
    static constexpr int kDefaultCopyBufferSize = 81920;

    virtual ~Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Capabilities; all false once the stream is closed.
    bool CanRead() const { return !closed_ && CanReadCore(); }
    bool CanWrite() const { return !closed_ && CanWriteCore(); }
    bool CanSeek() const { return !closed_ && CanSeekCore(); }
    bool IsClosed() const { return closed_; }

    int64_t Length() const;
    int64_t Position() const;
    // Same as Seek(position, SeekOrigin::Begin); a negative position is an argument error.
    void SetPosition(int64_t position);
    // Moves the position and returns the new one. Past the end is allowed; before the start
    // throws ArgumentOutOfRangeException and leaves the position unchanged.
    int64_t Seek(int64_t offset, SeekOrigin origin);
    // Truncates or extends (with zeros). A position beyond the new length moves to the end.
    void SetLength(int64_t length);

    // Reads up to `count` bytes into buffer[offset...]. The raw-pointer form cannot check the
    // buffer's size; the span forms also check that offset + count fits.
    int Read(uint8_t* buffer, int offset, int count);
    int Read(std::span<uint8_t> buffer);
    int Read(std::span<uint8_t> buffer, int offset, int count);
    // The next byte (0..255), or -1 at the end.
    int ReadByte();
    // Fills the whole buffer or throws EndOfStreamException (the bytes read so far are lost).
    void ReadExactly(std::span<uint8_t> buffer);
    // Everything from the position to the end.
    std::vector<uint8_t> ReadToEnd();

    void Write(const uint8_t* buffer, int offset, int count);
    void Write(std::span<const uint8_t> buffer);
    void Write(std::span<const uint8_t> buffer, int offset, int count);
    void WriteByte(uint8_t value);

    // Pushes buffered writes to the underlying store.
    void Flush();
    // Reads from the position to the end and writes it all to `destination`.
    void CopyTo(Stream& destination, int bufferSize = kDefaultCopyBufferSize);

    // Flushes and releases the stream. Calling it again does nothing. If the final flush fails
    // the stream is still closed and the error is thrown.
    void Close();
    void Dispose() { Close(); }

protected:
    Stream() = default;

    virtual bool CanReadCore() const = 0;
    virtual bool CanWriteCore() const = 0;
    virtual bool CanSeekCore() const = 0;

    // Hooks below are only called when the matching capability is reported; the defaults
    // throw NotSupportedException so a read-only stream need not write them.
    virtual int64_t LengthCore() const;
    virtual int64_t PositionCore() const;
    virtual void SetPositionCore(int64_t position);
    virtual void SetLengthCore(int64_t length);
    virtual int ReadCore(uint8_t* buffer, int count);
    virtual void WriteCore(const uint8_t* buffer, int count);
    // Defaults go through ReadCore / WriteCore one byte at a time; buffered streams override.
    virtual int ReadByteCore();
    virtual void WriteByteCore(uint8_t value);
    virtual void FlushCore() {}
    virtual void CloseCore() {}

    // How error messages name this stream, e.g. "file '/data/a.bin'".
    virtual std::string Describe() const { return "stream"; }

    // For derived destructors: closes and swallows any error (a destructor must not throw).
    void CloseFromDestructor() noexcept;

    void ThrowIfClosed() const;

private:
    void RequireRead() const;
    void RequireWrite() const;
    void RequireSeek() const;

    bool closed_ = false;
};

}  // namespace engine::io
