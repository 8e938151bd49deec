/*
 * Small helpers for complete stream reads, progress values, big-endian bytes, hexadecimal text and
 * file sizes; they share no state.
 */
#include "update/karvo/Util.h"

#include <sys/stat.h>

namespace Karvo {

namespace {

template <class T>
std::vector<uint8_t> BigEndian(T value) {
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    std::vector<uint8_t> out(sizeof(T));
    // Shifts run from the highest byte down: for the 32-bit value 258 they are 24, 16, 8 and 0,
    // giving 00 00 01 02.
    for (size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<uint8_t>(v >> (8 * (sizeof(T) - 1 - i)));
    return out;
}

}  // namespace

// One Read may return less than asked, so it repeats until count bytes have arrived or a read
// gives 0. A result below count therefore means the stream ended.
int Util::ReadFile(engine::io::Stream& stream, uint8_t* buffer, int count) {
    int total = 0;
    while (total < count) {
        int n = stream.Read(buffer, total, count - total);
        if (n == 0) break;
        total += n;
    }
    return total;
}

int Util::ReadFile(engine::io::Stream& stream, std::span<uint8_t> buffer, int count) {
    if (count < 0 || static_cast<size_t>(count) > buffer.size())
        throw std::out_of_range("ReadFile: " + std::to_string(count) + " bytes do not fit in a buffer of " +
                                std::to_string(buffer.size()));
    return ReadFile(stream, buffer.data(), count);
}

void Util::WriteFile(engine::io::Stream& stream, std::span<const uint8_t> buffer) { stream.Write(buffer); }

float Util::CalculateProgress(float start, float scale, int64_t i, int64_t imax) {
    // No work counts as finished, which also avoids dividing by zero. Otherwise start 0.5, scale
    // 0.5 and 1 of 4 give 0.625.
    if (imax == 0) return start + scale;
    return start + scale * static_cast<float>(static_cast<double>(i) / static_cast<double>(imax));
}

std::vector<uint8_t> Util::ToBigEndianByteArray(int32_t value) { return BigEndian(value); }
std::vector<uint8_t> Util::ToBigEndianByteArray(uint32_t value) { return BigEndian(value); }
std::vector<uint8_t> Util::ToBigEndianByteArray(int64_t value) { return BigEndian(value); }

std::string Util::HashToString(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(bytes.size() * 2, '0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // High half first: the byte 0xAF becomes "af".
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0xF];
    }
    return out;
}

int64_t Util::GetFileSize(const std::string& path) {
    struct stat st {};
    // A missing path or a directory gives 0, just as an empty file does.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<int64_t>(st.st_size);
}

}  // namespace Karvo
