#pragma once
// Base64 (RFC 4648, standard alphabet, "=" padding) over OpenSSL.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

class Base64 {
public:
    // One line, no line breaks.
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::string Encode(std::string_view text);
    // Accepts padded text only (a length that is a multiple of 4); spaces and line breaks are
    // not allowed. Throws std::invalid_argument naming the problem for anything else.
    static std::vector<uint8_t> Decode(std::string_view text);
};

}  // namespace engine::crypto
