#include "update/android/LocalHeaderWindow.h"

#include <algorithm>

#include "update/android/BinaryReader.h"
#include "update/android/LocalFileHeader.h"
#include "update/karvo/Util.h"

namespace KarvoSDK::Android {

namespace {
constexpr int64_t kFixedSize = 30;  // a local header without its name and extra field
}

LocalHeaderWindow::LocalHeaderWindow(engine::io::Stream& stream, std::vector<int64_t> offsets)
    : stream_(stream), offsets_(std::move(offsets)), length_(stream.Length()) {}

void LocalHeaderWindow::ReadWindowFrom(size_t index) {
    int64_t start = offsets_[index];
    int64_t end = start + kFixedSize;
    // Later headers that follow closely in ascending order are read along.
    for (size_t j = index + 1; j < offsets_.size(); ++j) {
        int64_t next = offsets_[j];
        if (next < offsets_[j - 1] || next - offsets_[j - 1] > kMaxGap || next + kFixedSize - start > kMaxWindow) break;
        end = next + kFixedSize;
    }
    end = std::min(end, length_);
    window_.resize(static_cast<size_t>(std::max<int64_t>(end - start, 0)));
    stream_.SetPosition(start);
    window_.resize(
        static_cast<size_t>(Karvo::Util::ReadFile(stream_, window_.data(), static_cast<int>(window_.size()))));
    windowStart_ = start;
}

std::optional<int64_t> LocalHeaderWindow::DataStart(size_t index) {
    int64_t offset = offsets_[index];
    if (offset < 0 || offset + kFixedSize > length_) return std::nullopt;
    auto inWindow = [&] {
        return offset >= windowStart_ && offset + kFixedSize <= windowStart_ + static_cast<int64_t>(window_.size());
    };
    if (!inWindow()) ReadWindowFrom(index);
    if (!inWindow()) return std::nullopt;
    const uint8_t* header = window_.data() + (offset - windowStart_);
    if (BinaryReader::U32(header) != LocalFileHeader::kSignature) return std::nullopt;
    int64_t start = offset + kFixedSize + BinaryReader::U16(header + 26) + BinaryReader::U16(header + 28);
    if (start > length_) return std::nullopt;
    return start;
}

}  // namespace KarvoSDK::Android
