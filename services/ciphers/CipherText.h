#pragma once
// The text forms the two string ciphers use: Base64 (standard alphabet, padded) read the
// tolerant way, skipping white space such as a server's trailing line break, and
// hexadecimal pairs.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::services {

// White space is skipped; anything else that is not padded standard Base64 throws
// std::invalid_argument saying what is wrong, prefixed by `who`.
std::vector<uint8_t> Base64DecodeText(std::string_view text, const char* who);

std::string HexEncodeUpper(std::span<const uint8_t> bytes);
std::string HexEncodeLower(std::span<const uint8_t> bytes);
// Consecutive pairs of hexadecimal digits (either case); a trailing odd digit is ignored.
// Throws std::invalid_argument naming the first pair that is not hexadecimal.
std::vector<uint8_t> HexDecodePairs(std::string_view text, const char* who);

inline std::span<const uint8_t> BytesOf(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

} // namespace corvane::services
