#pragma once
// The text forms the two string ciphers use: Base64 (standard alphabet, padded) read the
// tolerant way, skipping white space such as a server's trailing line break, and
// hexadecimal pairs.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "services/filter/Utf16Text.h"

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

// Decrypts with either cipher and reads the bytes as text: a decryption failure names `who`;
// bytes that are not UTF-8 become U+FFFD.
template <class Cipher>
std::string DecryptToText(const Cipher& cipher, std::span<const uint8_t> bytes, const char* who) {
    std::vector<uint8_t> plain;
    try {
        plain = cipher.Decrypt(bytes);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(who) + ": " + e.what());
    }
    return ToUtf8(ToUtf16(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size())));
}

}  // namespace corvane::services
