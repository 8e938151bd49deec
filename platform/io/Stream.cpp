/*
 * Holds the checking layer between callers and the protected hooks of a derived stream. A public
 * call checks its arguments and the open state and capability, then passes the work to a hook,
 * which can rely on those checks. Bulk operations loop over the hooks until a read returns 0,
 * since a short read does not mean the end. closed_ is the only state kept here; position, length
 * and data belong to the derived stream.
 */
#include "platform/io/Stream.h"

#include <algorithm>
#include <cstddef>

#include "platform/io/IoErrors.h"

namespace engine::io {

namespace {

void CheckCounts(int offset, int count) {
    if (offset < 0) throw ArgumentOutOfRangeException("offset is negative: " + std::to_string(offset));
    if (count < 0) throw ArgumentOutOfRangeException("count is negative: " + std::to_string(count));
}

// A null buffer passes when count is 0, so the data() of an empty span is accepted.
void CheckPointerRange(const void* buffer, int offset, int count) {
    CheckCounts(offset, count);
    if (buffer == nullptr && count > 0) throw ArgumentException("buffer is null");
}

void CheckSpanRange(size_t size, int offset, int count) {
    CheckCounts(offset, count);
    // Adding in 64 bits keeps the sum from overflowing int: 2147483647 + 1 gives 2147483648 and is
    // rejected. CheckCounts must run first, because a negative value would turn huge in the cast.
    if (static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) > size) {
        throw ArgumentOutOfRangeException("offset " + std::to_string(offset) + " + count " + std::to_string(count) +
                                          " is beyond the buffer of " + std::to_string(size) + " bytes");
    }
}

// Streams count in int like their callers do; a larger span is worked through in pieces.
constexpr size_t kMaxChunk = 1u << 30;

}  // namespace

void Stream::ThrowIfClosed() const {
    // The closed check comes before the capability check in each Require function, so a closed
    // stream reports ObjectDisposedException whatever it supported.
    if (closed_) throw ObjectDisposedException("Cannot access a closed " + Describe());
}

void Stream::RequireRead() const {
    ThrowIfClosed();
    if (!CanReadCore()) throw NotSupportedException("The " + Describe() + " does not support reading");
}

void Stream::RequireWrite() const {
    ThrowIfClosed();
    if (!CanWriteCore()) throw NotSupportedException("The " + Describe() + " does not support writing");
}

void Stream::RequireSeek() const {
    ThrowIfClosed();
    if (!CanSeekCore()) throw NotSupportedException("The " + Describe() + " does not support seeking");
}

int64_t Stream::Length() const {
    RequireSeek();
    return LengthCore();
}

int64_t Stream::Position() const {
    RequireSeek();
    return PositionCore();
}

void Stream::SetPosition(int64_t position) {
    RequireSeek();
    if (position < 0) {
        throw ArgumentOutOfRangeException("Position " + std::to_string(position) + " is negative in " + Describe());
    }
    SetPositionCore(position);
}

int64_t Stream::Seek(int64_t offset, SeekOrigin origin) {
    RequireSeek();
    int64_t base = 0;
    switch (origin) {
        case SeekOrigin::Begin:
            base = 0;
            break;
        case SeekOrigin::Current:
            base = PositionCore();
            break;
        case SeekOrigin::End:
            base = LengthCore();
            break;
        default:
            throw ArgumentException("Unknown seek origin");
    }
    int64_t target = 0;
    // The sum is checked because signed overflow is undefined: from position 10, an offset of
    // INT64_MAX does not fit.
    if (__builtin_add_overflow(base, offset, &target)) {
        throw ArgumentOutOfRangeException("Seek offset " + std::to_string(offset) + " overflows in " + Describe());
    }
    // With length 10, End and -12 give -2 and throw here, before the hook has moved anything.
    if (target < 0) {
        throw ArgumentOutOfRangeException("Seek to " + std::to_string(target) + " is before the beginning of " +
                                          Describe());
    }
    SetPositionCore(target);
    return target;
}

void Stream::SetLength(int64_t length) {
    RequireSeek();
    RequireWrite();
    if (length < 0) {
        throw ArgumentOutOfRangeException("Length " + std::to_string(length) + " is negative for " + Describe());
    }
    SetLengthCore(length);
}

int Stream::Read(uint8_t* buffer, int offset, int count) {
    CheckPointerRange(buffer, offset, count);
    RequireRead();
    // Returns after the state check, so a zero-byte read still throws on a closed stream, yet
    // ReadCore never sees a count of 0.
    if (count == 0) return 0;
    return ReadCore(buffer + offset, count);
}

int Stream::Read(std::span<uint8_t> buffer) {
    // A span above kMaxChunk is read only in part, as with any short read; ReadExactly loops to
    // fill the rest.
    return Read(buffer.data(), 0, static_cast<int>(std::min(buffer.size(), kMaxChunk)));
}

int Stream::Read(std::span<uint8_t> buffer, int offset, int count) {
    CheckSpanRange(buffer.size(), offset, count);
    return Read(buffer.data(), offset, count);
}

int Stream::ReadByte() {
    RequireRead();
    return ReadByteCore();
}

void Stream::ReadExactly(std::span<uint8_t> buffer) {
    size_t done = 0;
    while (done < buffer.size()) {
        int n = Read(buffer.subspan(done));
        if (n == 0) {
            throw EndOfStreamException("Unexpected end of " + Describe() + ": needed " + std::to_string(buffer.size()) +
                                       " bytes, got " + std::to_string(done));
        }
        done += static_cast<size_t>(n);
    }
}

std::vector<uint8_t> Stream::ReadToEnd() {
    RequireRead();
    std::vector<uint8_t> out;
    size_t filled = 0;
    // When the size is known, read straight into the result; then keep going in chunks in case
    // the stream is longer than it said (a file still being written).
    if (CanSeekCore()) {
        // Negative when the position is past the end (length 10, position 15 gives -5); nothing is
        // reserved then.
        int64_t remaining = LengthCore() - PositionCore();
        if (remaining > 0) out.resize(static_cast<size_t>(remaining));
        while (filled < out.size()) {
            int want = static_cast<int>(std::min(out.size() - filled, kMaxChunk));
            int n = ReadCore(out.data() + filled, want);
            if (n == 0) break;
            filled += static_cast<size_t>(n);
        }
        // Drops the unfilled tail if the stream ended early; otherwise the chunks below would be
        // appended after stray zeros.
        out.resize(filled);
    }
    uint8_t chunk[16384];
    for (;;) {
        int n = ReadCore(chunk, static_cast<int>(sizeof chunk));
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    return out;
}

void Stream::Write(const uint8_t* buffer, int offset, int count) {
    CheckPointerRange(buffer, offset, count);
    RequireWrite();
    if (count == 0) return;
    WriteCore(buffer + offset, count);
}

void Stream::Write(std::span<const uint8_t> buffer) {
    // Checked outside the loop so that an empty span also reports a closed or unwritable stream.
    RequireWrite();
    while (!buffer.empty()) {
        // A span of 2.5 GiB goes out as 1 GiB, 1 GiB and 0.5 GiB, each of which fits in int.
        size_t n = std::min(buffer.size(), kMaxChunk);
        WriteCore(buffer.data(), static_cast<int>(n));
        buffer = buffer.subspan(n);
    }
}

void Stream::Write(std::span<const uint8_t> buffer, int offset, int count) {
    CheckSpanRange(buffer.size(), offset, count);
    Write(buffer.data(), offset, count);
}

void Stream::WriteByte(uint8_t value) {
    RequireWrite();
    WriteByteCore(value);
}

void Stream::Flush() {
    ThrowIfClosed();
    FlushCore();
}

void Stream::CopyTo(Stream& destination, int bufferSize) {
    if (bufferSize <= 0) {
        throw ArgumentOutOfRangeException("Copy buffer size must be positive, got " + std::to_string(bufferSize));
    }
    RequireRead();
    // Both ends are checked before the first read, so an unwritable destination does not cost the
    // source any bytes.
    destination.RequireWrite();
    std::vector<uint8_t> chunk(static_cast<size_t>(bufferSize));
    for (;;) {
        int n = ReadCore(chunk.data(), bufferSize);
        if (n == 0) break;
        destination.WriteCore(chunk.data(), n);
    }
}

void Stream::Close() {
    if (closed_) return;
    // Set before the hook runs, so if CloseCore throws, the stream stays closed and a later Close
    // does not run it again. CloseCore must therefore avoid the public functions, which already
    // throw by then.
    closed_ = true;
    CloseCore();
}

void Stream::CloseFromDestructor() noexcept {
    try {
        Close();
    } catch (...) {
        // Nothing can be reported from a destructor; callers who care call Close() themselves.
    }
}

int64_t Stream::LengthCore() const { throw NotSupportedException("The " + Describe() + " has no length"); }

int64_t Stream::PositionCore() const { throw NotSupportedException("The " + Describe() + " has no position"); }

void Stream::SetPositionCore(int64_t) {
    throw NotSupportedException("The " + Describe() + " does not support seeking");
}

void Stream::SetLengthCore(int64_t) {
    throw NotSupportedException("The " + Describe() + " does not support setting its length");
}

int Stream::ReadCore(uint8_t*, int) { throw NotSupportedException("The " + Describe() + " does not support reading"); }

void Stream::WriteCore(const uint8_t*, int) {
    throw NotSupportedException("The " + Describe() + " does not support writing");
}

int Stream::ReadByteCore() {
    uint8_t b = 0;
    // b is unsigned, so a byte of 0xFF comes back as 255 and cannot be mistaken for the -1 that
    // marks the end.
    return ReadCore(&b, 1) == 0 ? -1 : b;
}

void Stream::WriteByteCore(uint8_t value) { WriteCore(&value, 1); }

}  // namespace engine::io
