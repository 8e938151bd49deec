// The big-endian record encoding: exact bytes, round trips of every supported type, and the
// errors of damaged input.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/io/IoErrors.h"
#include "platform/io/MemoryStream.h"
#include "update/karvo/Errors.h"
#include "update/karvo/Serialization.h"

using engine::io::MemoryStream;
using Karvo::Serialization;

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

template <class T>
std::vector<uint8_t> Encode(const T& value) {
    MemoryStream s;
    Serialization::WriteToStream(s, value);
    return s.ToArray();
}

// T must be default-constructible, because the value is made first and then filled in place. The
// position check catches a reader that stops early, which comparing the values alone would miss.
template <class T>
T Decode(const std::vector<uint8_t>& bytes) {
    MemoryStream s(bytes);
    T value{};
    Serialization::ReadFromStream(s, value);
    EXPECT_EQ(s.Position(), s.Length()) << "bytes left over";
    return value;
}

// Shows only that reader and writer agree with each other. The same mistake in both would pass
// here, which is why ExactEncodings pins the bytes themselves.
template <class T>
void ExpectRoundTrip(const T& value) {
    EXPECT_EQ(Decode<T>(Encode(value)), value);
}

TEST(SerializationTest, ExactEncodings) {
    EXPECT_EQ(Encode(int32_t{-2}), Bytes({0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(Encode(uint32_t{0x80000001}), Bytes({0x80, 0, 0, 1}));
    EXPECT_EQ(Encode(int64_t{0x0102030405060708}), Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
    // A string is a 4-byte count followed by its bytes with no terminator: 3, then 'a', 'b', 'c',
    // seven bytes altogether.
    EXPECT_EQ(Encode(std::string("abc")), Bytes({0, 0, 0, 3, 'a', 'b', 'c'}));
    EXPECT_EQ(Encode(std::vector<uint8_t>{9, 8}), Bytes({0, 0, 0, 2, 9, 8}));
    EXPECT_EQ(Encode(std::vector<int32_t>{1, -1}), Bytes({0, 0, 0, 2, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
    // One entry, then the key as a string (length 1, 'k'), then the value 7: 4 + 4 + 1 + 4 = 13
    // bytes.
    EXPECT_EQ(Encode(std::map<std::string, int32_t>{{"k", 7}}), Bytes({0, 0, 0, 1, 0, 0, 0, 1, 'k', 0, 0, 0, 7}));
    // The three fields follow each other with no count in front: 4 + 1 + 8 + 8 = 21 bytes.
    EXPECT_EQ(Encode(Karvo::Triple<std::string, int64_t, int64_t>{"x", 1, 2}),
              Bytes({0, 0, 0, 1, 'x', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2}));
}

TEST(SerializationTest, EveryTypeRoundTrips) {
    ExpectRoundTrip(int32_t{INT32_MIN});
    ExpectRoundTrip(uint32_t{UINT32_MAX});
    ExpectRoundTrip(int64_t{INT64_MIN});
    // The explicit length of 9 keeps the zero byte inside the string: six UTF-8 bytes for the two
    // characters, then '/', zero and 'x'. Without it the string would end after '/'.
    ExpectRoundTrip(std::string("名前/\0x", 9));
    ExpectRoundTrip(std::string());
    ExpectRoundTrip(std::vector<uint8_t>(200000, 0xAB));  // longer than one read piece
    ExpectRoundTrip(Karvo::Triple<std::string, int64_t, int64_t>{"file", -5, 1LL << 40});
    ExpectRoundTrip(Karvo::Pair<std::string, std::vector<std::string>>{"bundle", {"dep1", "", "dep3"}});
    ExpectRoundTrip(std::vector<std::vector<std::string>>{{"a"}, {}, {"b", "c"}});
    // Unordered containers compare equal whatever their iteration order, so the order in which
    // elements are written does not matter here.
    ExpectRoundTrip(std::unordered_set<std::string>{"x", "y", "z"});
    ExpectRoundTrip(std::unordered_map<std::string, std::vector<int64_t>>{{"a", {1, 2}}, {"b", {}}});
    ExpectRoundTrip(std::vector<Karvo::Triple<std::string, int64_t, int64_t>>{{"a", 1, 2}, {"b", 3, 4}});
}

TEST(SerializationTest, ShortInputIsBadFile) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The last row declares 0x7FFFFFFF, the largest positive int32, so it is no negative length
    // and has to end as a short read.
    const Case kCases[] = {
        {"7 bytes for a 64-bit value", Bytes({1, 2, 3, 4, 5, 6, 7})},
        {"no bytes at all", {}},
        {"a string longer than the data", Bytes({0, 0, 0, 5, 'a', 'b'})},
        {"a huge declared length", Bytes({0x7F, 0xFF, 0xFF, 0xFF, 'a'})},
    };
    for (const Case& c : kCases) {
        MemoryStream s(c.bytes);
        try {
            // The row's text picks the type: only a row containing "64-bit" is read as an int64_t,
            // the others as strings.
            if (std::string(c.what).find("64-bit") != std::string::npos) {
                int64_t v;
                Serialization::ReadFromStream(s, v);
            } else {
                std::string v;
                Serialization::ReadFromStream(s, v);
            }
            ADD_FAILURE() << "no error for " << c.what;
        } catch (const engine::io::IOException& e) {
            EXPECT_STREQ(e.what(), "Bad file") << c.what;
        }
    }
    // A list whose count promises more elements than there are.
    MemoryStream s(Bytes({0, 0, 0, 3, 0, 0, 0, 1}));
    // Three elements are promised but only the four bytes of the first are there, so the second
    // element is the one that fails.
    std::vector<int32_t> list;
    EXPECT_THROW(Serialization::ReadFromStream(s, list), engine::io::IOException);
}

TEST(SerializationTest, NegativeLengthsAreFormatErrors) {
    // As a signed 32-bit count these bytes are -1. The error type differs from the IOException of
    // short input, so callers can tell the two apart.
    MemoryStream bytes(Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    std::vector<uint8_t> array;
    EXPECT_THROW(Serialization::ReadFromStream(bytes, array), Karvo::FormatException);
    // 0x80000000 is INT32_MIN, the other end of the negative range.
    MemoryStream list(Bytes({0x80, 0, 0, 0}));
    std::vector<std::string> strings;
    EXPECT_THROW(Serialization::ReadFromStream(list, strings), Karvo::FormatException);
}

}  // namespace
