#pragma once
// Culture-invariant number texts, as the scripts' original platform wrote them ('.' for the
// decimal point, ',' for groups of three).
//
// Without a format, integers are written in full and floating-point numbers in the shortest
// text that reads back to the same value ("0.1", "1E+15", "1E-05"; fixed notation for decimal
// exponents from -4 to 14, to 6 for single precision).
//
// Standard formats, a letter and an optional precision: F (fixed, 2 decimals by default),
// N (fixed with groups), P (percent, "12.50 %"), E (scientific, "1.234568E+003"), G (general;
// with a precision: that many significant digits), R (round trip), D (integers: minimum digit
// count), X/x (integers: hexadecimal of the 64-bit two's complement).
//
// Custom formats: '0' a digit that is always shown, '#' a digit shown when significant,
// '.' the decimal point (left out when no decimal follows, so "0." rounds to a whole number),
// ',' between digits groups by three, ',' just before the point divides by 1000, '%'
// multiplies by 100; quoted text and characters after '\' are literal, as is anything else.
// Sections (';') and exponents are not supported and throw FormatError.
//
// Rounding is to nearest on the exact binary value, halfway cases away from zero (0.125 "F2"
// gives "0.13"; 2.675 is stored as 2.67499999... and gives "2.67"). A value that rounds to zero
// is written without a minus sign.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::text {

class NumberFormat {
public:
    static std::string Format(int64_t value, std::string_view format);
    static std::string Format(uint64_t value, std::string_view format);
    // `single`: the value came from a single-precision number (shortest texts use its digits).
    static std::string Format(double value, std::string_view format, bool single = false);
};

}  // namespace engine::text
