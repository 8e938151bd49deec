/*
 * Converts between bytes and the Base64 and hexadecimal text used by the string ciphers. The
 * decoders take the caller's name and put it in front of their error messages, so a failure shows
 * which operation was given the bad text.
 */
#include "services/ciphers/CipherText.h"

#include <stdexcept>

#include "platform/crypto/Base64.h"

namespace corvane::services {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes the high four bits first: 0x2F gives digits[2] and digits[15], so "2F" with the
// upper-case table.
std::string Hex(std::span<const uint8_t> bytes, const char* digits) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

}  // namespace

std::vector<uint8_t> Base64DecodeText(std::string_view text, const char* who) {
    // Just these four ASCII characters are dropped; anything else is left for the decoder to
    // judge.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
    try {
        return engine::crypto::Base64::Decode(clean);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(std::string(who) + ": the text is not valid Base64: " + e.what());
    }
}

std::string HexEncodeUpper(std::span<const uint8_t> bytes) { return Hex(bytes, "0123456789ABCDEF"); }
std::string HexEncodeLower(std::span<const uint8_t> bytes) { return Hex(bytes, "0123456789abcdef"); }

std::vector<uint8_t> HexDecodePairs(std::string_view text, const char* who) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 2);
    // Requiring i + 1 to be in range keeps text[i + 1] valid: "4A7" yields one byte, and empty
    // text yields none.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
        // Checked before the digits are combined, because -1 would corrupt the byte. For "4a" the
        // values 4 and 10 give 4 * 16 + 10 = 74.
        if (hi < 0 || lo < 0)
            throw std::invalid_argument(std::string(who) + ": \"" + std::string(text.substr(i, 2)) + "\" at " +
                                        std::to_string(i) + " is not a pair of hexadecimal digits");
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return out;
}

}  // namespace corvane::services
