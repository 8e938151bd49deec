// Base64 against the RFC 4648 vectors, round trips of every byte value, and refusal of text
// that is not padded Base64.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/crypto/Base64.h"

using engine::crypto::Base64;

namespace {

TEST(Base64Test, Rfc4648Vectors) {
    const std::pair<const char*, const char*> kCases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : kCases) {
        EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
        std::vector<uint8_t> decoded = Base64::Decode(encoded);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), plain) << encoded;
    }
}

TEST(Base64Test, EveryByteValueRoundTripsAtEveryPadding) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    // The three sizes leave remainders of 2, 0 and 1 when divided by 3, so the encoded text ends
    // in one, no and two padding signs.
    for (size_t n : {254u, 255u, 256u}) {
        std::vector<uint8_t> part(all.begin(), all.begin() + static_cast<long>(n));
        std::string text = Base64::Encode(part);
        // 256 bytes become 344 characters, long enough for an encoder that wraps its lines to be
        // caught.
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_EQ(Base64::Decode(text), part) << n << " bytes";
    }
}

TEST(Base64Test, RefusesMalformedText) {
    // The faults differ: a length that is not a multiple of four, a line break, a space, a foreign
    // character, padding in front, a lone character with too few bits for a byte, and padding in
    // the middle of the text.
    for (const char* bad : {"Zg=", "Zm9v\n", "Zm 9", "Zm9*", "=Zm9", "Z===", "Zg==Zg=="}) {
        EXPECT_THROW(Base64::Decode(bad), std::invalid_argument) << "'" << bad << "'";
    }
}

}  // namespace
