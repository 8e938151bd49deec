/*
 * Implements a stream over memory, either a vector that it owns and grows or a fixed buffer lent
 * by the caller. Both kinds share length_, the end of the content, and position_, which may lie
 * beyond it. Writes and length changes that pass the end first call EnsureCapacity, then zero the
 * gap, and only then move length_. Storage beyond length_ may hold old bytes, so that order keeps
 * them from showing up as content.
 */
#include "platform/io/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/io/IoErrors.h"

namespace engine::io {

namespace {

// Runs before storage is resized, so an excessive size becomes an IOException with the numbers in
// it rather than a failed allocation.
void CheckMaxLength(int64_t length, const char* what) {
    if (length > MemoryStream::kMaxLength) {
        throw IOException(std::string("Memory stream cannot hold ") + what + " of " + std::to_string(length) +
                          " bytes (at most " + std::to_string(MemoryStream::kMaxLength) + ")");
    }
}

}  // namespace

MemoryStream::MemoryStream() = default;

MemoryStream::MemoryStream(int64_t capacity) {
    if (capacity < 0) {
        throw ArgumentOutOfRangeException("Memory stream capacity is negative: " + std::to_string(capacity));
    }
    CheckMaxLength(capacity, "a capacity");
    // resize rather than reserve, because the capacity is taken from owned_.size() throughout;
    // length_ is not raised, so these bytes are room and not content.
    owned_.resize(static_cast<size_t>(capacity));
}

MemoryStream::MemoryStream(std::span<const uint8_t> initial) {
    CheckMaxLength(static_cast<int64_t>(initial.size()), "a capacity");
    // The bytes are copied, so the caller's memory need not outlive the stream.
    owned_.assign(initial.begin(), initial.end());
    length_ = static_cast<int64_t>(initial.size());
}

MemoryStream::MemoryStream(std::span<uint8_t> buffer, bool writable)
    : MemoryStream(FixedTag{}, buffer.data(), buffer.size(), writable) {}

MemoryStream MemoryStream::ReadOnly(std::span<const uint8_t> buffer) {
    // The pointer loses const only to share one member with the writable kind; a read-only
    // stream never writes through it (CanWrite is false, so no write hook is ever called).
    return MemoryStream(FixedTag{}, const_cast<uint8_t*>(buffer.data()), buffer.size(), false);
}

// Only the pointer is kept, so the caller's buffer must outlive the stream. The whole buffer
// counts as content from the start, hence length_ equals its size.
MemoryStream::MemoryStream(FixedTag, uint8_t* data, size_t size, bool writable)
    : expandable_(false),
      writable_(writable),
      fixed_(data),
      fixedSize_(static_cast<int64_t>(size)),
      length_(static_cast<int64_t>(size)) {
    CheckMaxLength(fixedSize_, "a buffer");
}

MemoryStream::MemoryStream(MemoryStream&& other) noexcept
    : expandable_(other.expandable_),
      writable_(other.writable_),
      owned_(std::move(other.owned_)),
      fixed_(other.fixed_),
      fixedSize_(other.fixedSize_),
      length_(other.length_),
      position_(other.position_) {
    // The base class is not given other, so a closed state has to be carried over by hand. The
    // source is then closed and emptied, so it no longer refers to the storage handed over.
    if (other.IsClosed()) Close();
    other.Close();
    other.owned_.clear();
    other.fixed_ = nullptr;
    other.fixedSize_ = other.length_ = other.position_ = 0;
}

MemoryStream::~MemoryStream() { CloseFromDestructor(); }

int64_t MemoryStream::Capacity() const {
    ThrowIfClosed();
    return expandable_ ? static_cast<int64_t>(owned_.size()) : fixedSize_;
}

void MemoryStream::SetCapacity(int64_t capacity) {
    ThrowIfClosed();
    // A capacity below the length would cut off content; SetLengthCore is the way to shorten that.
    if (capacity < length_) {
        throw ArgumentOutOfRangeException("Capacity " + std::to_string(capacity) + " is below the length " +
                                          std::to_string(length_) + " of the memory stream");
    }
    if (!expandable_) {
        if (capacity == fixedSize_) return;
        throw NotSupportedException("A memory stream over a fixed buffer cannot change its capacity");
    }
    CheckMaxLength(capacity, "a capacity");
    owned_.resize(static_cast<size_t>(capacity));
    // This and the resize may move the storage, which leaves spans from an earlier GetBuffer
    // dangling.
    owned_.shrink_to_fit();
}

std::vector<uint8_t> MemoryStream::ToArray() const {
    const uint8_t* data = Data();
    // Copies the content from its start to length_, whatever the position; spare capacity is left
    // out.
    return std::vector<uint8_t>(data, data + length_);
}

std::span<const uint8_t> MemoryStream::GetBuffer() const {
    // This is a view and not a copy: growing the stream or changing its capacity can invalidate
    // it.
    return std::span<const uint8_t>(Data(), static_cast<size_t>(length_));
}

void MemoryStream::SetPositionCore(int64_t position) {
    // A position past the length is accepted and allocates nothing; the gap is filled when a write
    // happens there.
    if (position > kMaxLength) {
        throw ArgumentOutOfRangeException("Position " + std::to_string(position) +
                                          " is beyond the largest memory stream");
    }
    position_ = position;
}

void MemoryStream::SetLengthCore(int64_t length) {
    if (length > length_) {
        EnsureCapacity(length);
        // An earlier cut leaves its bytes in storage. After cutting from 10 to 4 and then setting
        // 8, bytes 4 to 7 must be cleared or the old ones would reappear.
        ZeroFromLengthTo(length);
    }
    length_ = length;
    position_ = std::min(position_, length_);
}

void MemoryStream::EnsureCapacity(int64_t length) {
    CheckMaxLength(length, "a length");
    if (!expandable_) {
        if (length > fixedSize_) {
            throw NotSupportedException("Memory stream over a fixed buffer of " + std::to_string(fixedSize_) +
                                        " bytes cannot grow to " + std::to_string(length));
        }
        return;
    }
    auto capacity = static_cast<int64_t>(owned_.size());
    if (length > capacity) {
        // Doubling keeps a run of small writes from reallocating each time. From capacity 0, a
        // length of 10 gives 256; from 256, a length of 257 gives 512 and a length of 1000 gives
        // 1000. The doubled value is capped at kMaxLength, which the length itself has already
        // been checked against.
        int64_t grown = std::max({length, int64_t{256}, std::min(capacity * 2, kMaxLength)});
        owned_.resize(static_cast<size_t>(grown));
    }
}

void MemoryStream::ZeroFromLengthTo(int64_t end) {
    // Works from the old length_, so callers must ensure capacity first and update length_
    // afterwards. An end at or before length_ does nothing.
    if (end > length_) std::memset(MutableData() + length_, 0, static_cast<size_t>(end - length_));
}

int MemoryStream::ReadCore(uint8_t* buffer, int count) {
    // The position may lie beyond the end, where the subtraction below would go negative.
    if (position_ >= length_) return 0;
    int n = static_cast<int>(std::min<int64_t>(count, length_ - position_));
    std::memcpy(buffer, Data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

void MemoryStream::WriteCore(const uint8_t* buffer, int count) {
    int64_t end = position_ + count;
    // With length 4, position 10 and 3 bytes to write, end is 13: bytes 4 to 9 are zeroed and the
    // length becomes 13. If EnsureCapacity throws, neither length nor position has changed.
    if (end > length_) {
        EnsureCapacity(end);
        ZeroFromLengthTo(position_);
        length_ = end;
    }
    // memmove, because the source may overlap the target when the caller writes from the same
    // fixed buffer.
    std::memmove(MutableData() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
}

int MemoryStream::ReadByteCore() {
    if (position_ >= length_) return -1;
    return Data()[position_++];
}

void MemoryStream::WriteByteCore(uint8_t value) {
    // One byte extends the content exactly when the position is at or past the end, so this
    // matches the end > length_ test in WriteCore.
    if (position_ >= length_) {
        EnsureCapacity(position_ + 1);
        ZeroFromLengthTo(position_);
        length_ = position_ + 1;
    }
    MutableData()[position_++] = value;
}

}  // namespace engine::io
