/*
 * Checks the placeholder formatter. A table of formats, arguments and expected texts runs through
 * one parameterised test, and a second table pairs bad formats with a piece of the error message
 * each must give. The last test covers the form that takes its arguments directly instead of as a
 * list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/text/Format.h"
#include "platform/engine/text/NumberFormat.h"

using engine::text::Format;
using engine::text::FormatArg;
using engine::text::FormatError;

namespace {

struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

// GoogleTest finds this through the argument's namespace and uses it to print a parameter; without
// it a failing case would show as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.format << '"'; }

class CompositeFormat : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(CompositeFormat, WritesTheExpectedText) {
    const Case& c = GetParam();
    EXPECT_EQ(Format(c.format, c.args), c.expected);
}

// Doubled braces are read from the left: in "{{{0}}}" the first two give "{", then comes {0}, then
// "}}" gives "}". Alignment pads to a width counted in characters, not bytes, so "日本" (6 bytes) in
// {1,3} gets one space. A negative width pads on the right. A null or empty argument writes
// nothing.
INSTANTIATE_TEST_SUITE_P(Placeholders, CompositeFormat,
                         ::testing::Values(Case{"plain", {}, "plain"}, Case{"{0} of {1}", {3, 4}, "3 of 4"},
                                           Case{"{1}{0}{1}", {"a", "b"}, "bab"}, Case{"{{0}} {{{0}}}", {7}, "{0} {7}"},
                                           Case{"[{0,5}] [{0,-5}] [{1,3}]", {"ab", "日本"}, "[   ab] [ab   ] [ 日本]"},
                                           Case{"{ 0 , 4 :F1}", {2.25}, " 2.3"},
                                           Case{"{0}|{1}|{2}|{3}", {true, false, nullptr, FormatArg()}, "True|False||"},
                                           Case{"{0:F2}", {"text ignores formats"}, "text ignores formats"},
                                           Case{"{0}", {'c'}, "c"}));

// Rounding works on the stored binary value: 0.125 is exact and goes up to 0.13, while 2.675 is
// stored slightly lower and gives 2.67. With F2, -0.001 rounds to zero and loses its sign. In D
// the digit count leaves out the sign, so -7 in D3 is -007. X writes a negative number in 64 bits,
// so -1 has 16 digits. The comma at the end of "0," divides by 1000: 12345 gives 12.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CompositeFormat,
    ::testing::Values(
        // Default texts: integers in full, doubles shortest, exponent from 1e15 and below 1e-5.
        Case{"{0} {1} {2}",
             {-42, uint64_t{18446744073709551615u}, int64_t{-9223372036854775807 - 1}},
             "-42 18446744073709551615 -9223372036854775808"},
        Case{"{0} {1} {2} {3}", {0.1, 2.0, -1.5, 1.0 / 3}, "0.1 2 -1.5 0.3333333333333333"},
        Case{"{0} {1} {2} {3}", {1e15, 123456789012345.0, 0.0001, 0.00001}, "1E+15 123456789012345 0.0001 1E-05"},
        Case{"{0} {1} {2}", {0.1f, 1e7f, 1234567.0f}, "0.1 1E+07 1234567"},
        Case{"{0} {1} {2} {3}",
             {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity(), -0.0},
             "NaN Infinity -Infinity 0"},
        // Fixed: halfway cases away from zero on the exact binary value.
        Case{"{0:F2} {1:F2} {2:F2} {3:F2}", {0.125, 2.675, 1.005, -0.125}, "0.13 2.67 1.00 -0.13"},
        Case{"{0:F0} {1:F0} {2:F0} {3:F0}", {2.5, 3.5, -2.5, 0.4}, "3 4 -3 0"},
        Case{"{0:F2} {1:F} {2:f3} {3:F2}", {7, 1.5, 999.9996, -0.001}, "7.00 1.50 1000.000 0.00"},
        Case{"{0:F1}", {1e21}, "1000000000000000000000.0"},
        // "0." is a whole number, the point left out.
        Case{"{0:0.} {1:0.} {2:0.} {3:0.}", {2.5, 99.49, -0.5, 12}, "3 99 -1 12"},
        Case{"{0:0.00} {1:0.##} {2:0.##} {3:00.0#}", {1.005, 2.0, 2.345, 3.1}, "1.00 2 2.35 03.1"},
        Case{"{0:#,##0.00} {1:#,0} {2:#,##0} {3:0,}", {1234567.891, 999, -1234, 12345}, "1,234,567.89 999 -1,234 12"},
        Case{"{0:#.#} {1:.00} {2:0%} {3:'#'0.0\\%}", {0.04, 0.5, 0.256, 7.25}, " .50 26% #7.3%"},
        Case{"{0:0\\.0}", {7.25}, "0.7"},  // an escaped point is text: both zeros are whole-number digits
        Case{"{0:N} {1:N0} {2:P} {3:P0}", {1234.5, -9876543.5, 0.125, 1}, "1,234.50 -9,876,544 12.50 % 100 %"},
        Case{"{0:D} {1:D5} {2:D3} {3:X} {4:x4} {5:X}",
             {42, 42, -7, 255, 255, -1},
             "42 00042 -007 FF 00ff FFFFFFFFFFFFFFFF"},
        Case{
            "{0:E} {1:e2} {2:E0} {3:E}", {1234.5678, 0.000123, 5.5, 0}, "1.234568E+003 1.23e-004 6E+000 0.000000E+000"},
        Case{"{0:G} {1:G3} {2:G3} {3:G2} {4:R}",
             {0.1, 1234.5, 0.00012345, 150, 0.1},
             "0.1 1.23E+03 0.000123 1.5E+02 0.1"}));

TEST(FormatErrors, NameTheFormatAndWhatIsWrong) {
    struct Bad {
        const char* format;
        std::vector<FormatArg> args;
        // Only a part of the message, so the rest of its wording may change.
        const char* says;
    };
    std::vector<Bad> cases = {
        {"{0}", {}, "placeholder {0} has no matching argument (0 given)"},
        {"{0} {1}", {1}, "placeholder {1} has no matching argument (1 given)"},
        {"open {0", {1}, "not closed"},
        {"lone } brace", {}, "lone '}'"},
        {"{x}", {1}, "argument number is expected"},
        {"{0,}", {1}, "alignment is expected"},
        {"{0:D}", {1.5}, "D is for integers only"},
        {"{0:X}", {1.5}, "X is for integers only"},
        {"{0:Q}", {1}, "unknown format letter"},
        {"{0:0;(0)}", {1}, "sections"},
        {"{0:0.0E+0}", {1}, "exponents"},
    };
    for (auto& c : cases) {
        // Names the format in any failure below, as the loop runs all cases in one test.
        SCOPED_TRACE(c.format);
        try {
            Format(c.format, c.args);
            // ADD_FAILURE records the missing error and lets the loop go on, where FAIL would
            // return from the test.
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("\""), std::string::npos);
        }
    }
}

TEST(FormatErrors, TheVariadicFormWritesTheSameAsTheList) {
    EXPECT_EQ(Format("{0}/{1:F1}/{2}", 1, 2.0, std::string("x")), "1/2.0/x");
    // Without arguments the format is still parsed: doubled braces become single ones, and a
    // placeholder is an error.
    EXPECT_EQ(Format("no {{args}}"), "no {args}");
    EXPECT_THROW(Format("{0}"), FormatError);
}
