#pragma once
// A read-only window [start, start + size) over another stream, which it owns: positions are
// relative to the window, reads stop at its end, and closing closes the base stream once.
//
// Seeking is not clamped to the window: past its end reads give 0 bytes; before its start is
// an argument error, as for any stream. Flush fails with NotImplementedException; writing and
// setting the length fail as they do on every read-only stream (NotSupportedException).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/io/Stream.h"

namespace Karvo {

class SubReadStream final : public engine::io::Stream {
public:
    // Positions the base stream at `start`.
    SubReadStream(std::unique_ptr<engine::io::Stream> baseStream, int64_t start, int64_t size);
    ~SubReadStream() override;

protected:
    bool CanReadCore() const override { return baseStream_ && baseStream_->CanRead(); }
    bool CanWriteCore() const override { return false; }
    bool CanSeekCore() const override { return baseStream_ && baseStream_->CanSeek(); }
    int64_t LengthCore() const override { return size_; }
    int64_t PositionCore() const override { return baseStream_->Position() - start_; }
    void SetPositionCore(int64_t position) override { baseStream_->SetPosition(position + start_); }
    int ReadCore(uint8_t* buffer, int count) override;
    void FlushCore() override;
    void CloseCore() override;
    std::string Describe() const override;

private:
    std::unique_ptr<engine::io::Stream> baseStream_;
    int64_t start_;
    int64_t size_;
};

}  // namespace Karvo
