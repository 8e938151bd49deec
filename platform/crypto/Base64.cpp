/*
 * Wraps OpenSSL's block coder, adding exact output sizes and a strict check of the text before
 * decoding.
 */
#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine::crypto {

namespace {

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    // Each started group of 3 bytes becomes 4 characters: 4 bytes give 4 * ((4 + 2) / 3) = 8.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return out;
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator; the
    // count it returns leaves that out.
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string Base64::Encode(std::string_view text) {
    return Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<uint8_t> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        throw std::invalid_argument("Base64: the text is " + std::to_string(text.size()) +
                                    " characters long, not a multiple of 4");
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    // EVP_DecodeBlock by itself tolerates surrounding whitespace, so the alphabet is enforced
    // first. At most two closing "=" are exempt: "a===" fails at character 1.
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsAlphabet(text[i]))
            throw std::invalid_argument("Base64: character " + std::to_string(i) + " is not in the alphabet");
    }
    std::vector<uint8_t> out(text.size() / 4 * 3);
    if (text.empty()) return out;
    int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) throw std::invalid_argument("Base64: the text cannot be decoded");
    // EVP_DecodeBlock counts padding as zero bytes.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

}  // namespace engine::crypto
