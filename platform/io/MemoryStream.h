#pragma once
// A stream over bytes in memory, in one of two kinds:
//   - expandable (the default constructors): owns its storage and grows as it is written;
//   - fixed: a window over a caller's buffer, which it neither owns nor grows. Its length
//     starts as the buffer's size and can shrink and grow again only within it. It is writable
//     only when made from a mutable buffer with writable = true.
// Either kind holds at most kMaxLength bytes. ToArray() and GetBuffer() still work after Close.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/io/Stream.h"

namespace engine::io {

class MemoryStream final : public Stream {
public:
    static constexpr int64_t kMaxLength = 0x7fffffff;

    MemoryStream();
    explicit MemoryStream(int64_t capacity);
    // Expandable, starting with a copy of `initial`, positioned at 0.
    explicit MemoryStream(std::span<const uint8_t> initial);
    // Fixed over the caller's buffer, which must outlive the stream.
    MemoryStream(std::span<uint8_t> buffer, bool writable);
    // Fixed and read-only over the caller's buffer, which must outlive the stream.
    static MemoryStream ReadOnly(std::span<const uint8_t> buffer);

    ~MemoryStream() override;
    MemoryStream(MemoryStream&& other) noexcept;

    bool IsExpandable() const { return expandable_; }

    // Bytes the stream can hold without growing. Setting it on an expandable stream reserves
    // (never below Length); on a fixed stream only its own size is accepted.
    int64_t Capacity() const;
    void SetCapacity(int64_t capacity);

    // A copy of the first Length bytes.
    std::vector<uint8_t> ToArray() const;
    // The first Length bytes in place, without copying; valid until the stream next grows.
    std::span<const uint8_t> GetBuffer() const;

protected:
    bool CanReadCore() const override { return true; }
    bool CanWriteCore() const override { return writable_; }
    bool CanSeekCore() const override { return true; }
    int64_t LengthCore() const override { return length_; }
    int64_t PositionCore() const override { return position_; }
    void SetPositionCore(int64_t position) override;
    void SetLengthCore(int64_t length) override;
    int ReadCore(uint8_t* buffer, int count) override;
    void WriteCore(const uint8_t* buffer, int count) override;
    int ReadByteCore() override;
    void WriteByteCore(uint8_t value) override;
    std::string Describe() const override { return "memory stream"; }

private:
    struct FixedTag {};
    MemoryStream(FixedTag, uint8_t* data, size_t size, bool writable);

    const uint8_t* Data() const { return expandable_ ? owned_.data() : fixed_; }
    uint8_t* MutableData() { return expandable_ ? owned_.data() : fixed_; }
    // Makes room for `length` bytes: grows an expandable stream, throws for a fixed one.
    void EnsureCapacity(int64_t length);
    // Zeroes [length_, end) so a gap left by a seek past the end or a grown length reads as 0
    // (an expandable stream may hold stale bytes there after shrinking).
    void ZeroFromLengthTo(int64_t end);

    bool expandable_ = true;
    bool writable_ = true;
    std::vector<uint8_t> owned_;  // storage of an expandable stream; its size is the capacity
    uint8_t* fixed_ = nullptr;    // storage of a fixed stream (never written when read-only)
    int64_t fixedSize_ = 0;
    int64_t length_ = 0;
    int64_t position_ = 0;
};

}  // namespace engine::io
