/*
 * Confines reads on an owned base stream to one window, keeping no position of its own but
 * deriving it from the base stream's.
 */
#include "update/karvo/SubReadStream.h"

#include <algorithm>

#include "update/karvo/Errors.h"

namespace Karvo {

SubReadStream::SubReadStream(std::unique_ptr<engine::io::Stream> baseStream, int64_t start, int64_t size)
    : baseStream_(std::move(baseStream)), start_(start), size_(size) {
    baseStream_->SetPosition(start_);
}

SubReadStream::~SubReadStream() { CloseFromDestructor(); }

int SubReadStream::ReadCore(uint8_t* buffer, int count) {
    // With size 100 and position 90, a request for 64 bytes gives at most 10; past the end the
    // difference is negative and becomes 0.
    int64_t left = std::max<int64_t>(0, size_ - PositionCore());
    int n = static_cast<int>(std::min<int64_t>(count, left));
    if (n == 0) return 0;
    return baseStream_->Read(buffer, 0, n);
}

void SubReadStream::FlushCore() { throw NotImplementedException("A window over a package entry cannot be flushed"); }

void SubReadStream::CloseCore() {
    if (!baseStream_) return;
    // Emptied first, so a repeated close does nothing.
    auto base = std::move(baseStream_);
    base->Close();
}

std::string SubReadStream::Describe() const {
    return "window [" + std::to_string(start_) + ", +" + std::to_string(size_) + ") of a package";
}

}  // namespace Karvo
