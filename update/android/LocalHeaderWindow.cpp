#include "update/android/LocalHeaderWindow.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "update/android/BinaryReader.h"
#include "update/android/LocalFileHeader.h"
#include "update/karvo/Util.h"

namespace KarvoSDK::Android {

namespace {
constexpr int64_t kFixedSize = 30;  // a local header without its name and extra field
}

LocalHeaderWindow::LocalHeaderWindow(engine::io::Stream& stream, const std::vector<int64_t>& offsets,
                                     const OpenReader& openReader)
    : length_(stream.Length()), starts_(offsets.size(), -1) {
    PlanWindows(offsets);
    size_t parts = 1;
    if (openReader) {
        size_t cores = std::max(1u, std::thread::hardware_concurrency());
        parts = std::clamp<size_t>(windows_.size() / kWindowsPerThread, 1, std::min<size_t>(kMaxThreads, cores));
    }
    // Part 0 is read here on `stream`; each other part on a thread with a reader of its own. A
    // part whose thread or reader could not be had is read here afterwards.
    struct Part {
        std::thread thread;
        bool done = false;
        std::exception_ptr error;
    };
    std::vector<Part> others(parts - 1);
    auto bounds = [&](size_t part) { return windows_.size() * part / parts; };
    for (size_t k = 0; k < others.size(); ++k) {
        Part& part = others[k];
        try {
            part.thread = std::thread([this, &offsets, &openReader, &part, first = bounds(k + 1), end = bounds(k + 2)] {
                std::unique_ptr<engine::io::Stream> reader;
                try {
                    reader = openReader();
                } catch (...) {
                    return;
                }
                if (!reader) return;
                try {
                    ReadWindows(*reader, offsets, first, end);
                    part.done = true;
                } catch (...) {
                    part.error = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
        }
    }
    std::exception_ptr error;
    try {
        ReadWindows(stream, offsets, 0, bounds(1));
    } catch (...) {
        error = std::current_exception();
    }
    for (Part& part : others)
        if (part.thread.joinable()) part.thread.join();
    if (error) std::rethrow_exception(error);
    for (size_t k = 0; k < others.size(); ++k) {
        if (others[k].error) std::rethrow_exception(others[k].error);
        if (!others[k].done) ReadWindows(stream, offsets, bounds(k + 1), bounds(k + 2));
    }
}

void LocalHeaderWindow::PlanWindows(const std::vector<int64_t>& offsets) {
    auto fits = [&](int64_t offset) { return offset >= 0 && offset <= length_ - kFixedSize; };
    for (size_t i = 0; i < offsets.size();) {
        if (!fits(offsets[i])) {
            ++i;
            continue;
        }
        int64_t from = offsets[i];
        size_t j = i + 1;
        // Later headers that follow closely in ascending order are read along.
        while (j < offsets.size() && fits(offsets[j]) && offsets[j] >= offsets[j - 1] &&
               offsets[j] - offsets[j - 1] <= kMaxGap && offsets[j] + kFixedSize - from <= kMaxWindow)
            ++j;
        windows_.push_back({i, j, from, offsets[j - 1] + kFixedSize});
        i = j;
    }
}

void LocalHeaderWindow::ReadWindows(engine::io::Stream& stream, const std::vector<int64_t>& offsets, size_t first,
                                    size_t end) {
    std::vector<uint8_t> bytes(static_cast<size_t>(kMaxWindow));
    for (size_t w = first; w < end; ++w) {
        const Window& window = windows_[w];
        stream.SetPosition(window.from);
        int64_t got = Karvo::Util::ReadFile(stream, bytes.data(), static_cast<int>(window.to - window.from));
        for (size_t i = window.first; i < window.end; ++i) {
            int64_t at = offsets[i] - window.from;
            // The file may have become shorter than it was.
            if (at + kFixedSize > got) continue;
            const uint8_t* header = bytes.data() + at;
            if (BinaryReader::U32(header) != LocalFileHeader::kSignature) continue;
            int64_t start = offsets[i] + kFixedSize + BinaryReader::U16(header + 26) + BinaryReader::U16(header + 28);
            if (start <= length_) starts_[i] = start;
        }
    }
}

std::optional<int64_t> LocalHeaderWindow::DataStart(size_t index) const {
    if (starts_[index] < 0) return std::nullopt;
    return starts_[index];
}

}  // namespace KarvoSDK::Android
