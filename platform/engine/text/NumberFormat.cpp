/*
 * Writes numbers by way of one decimal form, so that rounding, scaling and layout work on digit
 * strings and not on floating-point values. Each public Format builds a Decimal, from an integer's
 * magnitude or from to_chars output, and hands it to Apply, which chooses the default text, a
 * standard format or a custom pattern. The writers round or scale their own copy, then ask for
 * integer digits, fraction digits and sign. An integer's raw bits travel beside the Decimal
 * because hexadecimal is written from them.
 */
#include "platform/engine/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/engine/text/FormatError.h"

namespace engine::text {

namespace {

// A number as sign, significant decimal digits and the place of the decimal point:
// value = 0.<digits> × 10^point. Digits carry no leading or trailing zeros; none for zero.
struct Decimal {
    // Can be set for a zero as well, from -0.0 or after rounding; Sign leaves the minus out then.
    bool negative = false;
    std::string digits;
    // 12.5 is "125" with point 2, and 0.05 is "5" with point -1.
    int point = 0;
    bool integer = false;  // came from an integer type
    bool single = false;   // came from a single-precision number

    bool zero() const { return digits.empty(); }
};

// Dropping a leading zero moves the point, dropping a trailing one does not: "0070" with point 4
// becomes "7" with point 2, still 70. Zero gets point 0, which the writers rely on.
void Normalize(Decimal& d) {
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    d.digits.erase(0, lead);
    d.point -= static_cast<int>(lead);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

Decimal FromInteger(uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    d.integer = true;
    d.digits = std::to_string(magnitude);
    d.point = static_cast<int>(d.digits.size());
    Normalize(d);
    return d;
}

// Parses to_chars' scientific output "d.ddde+XX" (or "de+XX").
Decimal FromScientific(const char* begin, const char* end, bool negative) {
    Decimal d;
    d.negative = negative;
    const char* e = begin;
    while (e != end && *e != 'e') ++e;
    for (const char* p = begin; p != e; ++p)
        if (*p != '.') d.digits.push_back(*p);
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so the plus is skipped by hand.
    if (e != end) std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    // One digit stands before the point in scientific form, but none in a Decimal: 1.25e+01
    // becomes "125" with point 2.
    d.point = exponent + 1;
    Normalize(d);
    return d;
}

// Every digit of the double's exact binary value (at most 767 significant digits).
Decimal Exact(double v) {
    char buf[800];
    // One leading digit and 766 decimals make up the 767 digits; the rest of the buffer holds the
    // point and the exponent. The sign is taken apart with signbit, which also sees -0.0.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 766);
    return FromScientific(buf, r.ptr, std::signbit(v));
}

// The fewest digits that read back to the same double (or float).
Decimal Shortest(double v, bool single) {
    char buf[64];
    // The cast selects the float overload of to_chars, which stops at the digits a float needs.
    auto r = single
                 ? std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<float>(v)), std::chars_format::scientific)
                 : std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    return FromScientific(buf, r.ptr, std::signbit(v));
}

// Keeps the first `keep` significant digits, rounding halfway cases away from zero.
void KeepDigits(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    // Here the value is below a tenth of the last kept place, so it rounds to zero: 0.04 to no
    // decimals has point -1 and keeps -1 digits. With keep 0 the first digit still decides, and
    // 0.6 becomes 1.
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        // The carry runs left through nines. If it passes the first digit, a new 1 goes in front
        // and the point moves: "996" with point 1, cut to two digits, becomes "100" with point 2,
        // so 9.96 gives 10.
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[i];
        }
    }
    Normalize(d);
}

// The point position plus the decimals is the count of significant digits to keep: 12.345 has
// point 2, so one decimal keeps three digits, 12.3.
void RoundToDecimals(Decimal& d, int decimals) { KeepDigits(d, d.point + decimals); }

// The digits before the point, without leading zeros ("" below 1).
std::string IntegerDigits(const Decimal& d) {
    if (d.point <= 0) return {};
    std::string s = d.digits.substr(0, std::min<size_t>(d.digits.size(), d.point));
    // Puts back the trailing zeros that Normalize removed: "12" with point 4 is 1200.
    s.append(d.point - s.size(), '0');
    return s;
}

// The first `count` digits after the point.
std::string FractionDigits(const Decimal& d, int count) {
    std::string s;
    for (int j = 0; j < count; ++j) {
        // A negative k is a zero between the point and the first digit: 0.05 has point -1, so its
        // decimals are read at -1 and 0, giving "05".
        int k = d.point + j;
        s.push_back(k >= 0 && k < static_cast<int>(d.digits.size()) ? d.digits[k] : '0');
    }
    return s;
}

std::string Grouped(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one
        // before 2 and one before 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Call this after rounding: -0.004 under "F2" has no digits left by then and is written "0.00".
std::string Sign(const Decimal& d) { return d.negative && !d.zero() ? "-" : ""; }

std::string Fixed(Decimal d, int decimals, bool group) {
    RoundToDecimals(d, decimals);
    std::string whole = IntegerDigits(d);
    if (whole.empty()) whole = "0";
    std::string out = Sign(d) + (group ? Grouped(whole) : whole);
    if (decimals > 0) out += "." + FractionDigits(d, decimals);
    return out;
}

std::string Exponent(int e, char letter, int minDigits) {
    std::string digits = std::to_string(e < 0 ? -e : e);
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return std::string(1, letter) + (e < 0 ? "-" : "+") + digits;
}

std::string Scientific(Decimal d, int decimals, char letter) {
    KeepDigits(d, decimals + 1);
    // Read after rounding, because a carry can raise the exponent: 9.96 under "E1" becomes
    // "1.0E+001".
    int e = d.zero() ? 0 : d.point - 1;
    std::string digits = d.digits.empty() ? "0" : d.digits;
    digits.append(decimals + 1 - std::min<size_t>(digits.size(), decimals + 1), '0');
    std::string out = Sign(d) + digits.substr(0, 1);
    if (decimals > 0) out += "." + digits.substr(1);
    return out + Exponent(e, letter, 3);
}

// General notation of already rounded digits: fixed unless the exponent is >= `limit` or
// below -4 (0.0001 is fixed, 0.00001 is "1E-05").
std::string General(const Decimal& d, int limit, char letter) {
    if (d.zero()) return "0";
    int e = d.point - 1;
    std::string out = Sign(d);
    if (e >= limit || e < -4) {
        out += d.digits.substr(0, 1);
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        return out + Exponent(e, letter, 2);
    }
    // Negating the point gives the zeros that follow "0.": 0.05 has point -1, hence one zero
    // before the 5.
    if (d.point <= 0) return out + "0." + std::string(-d.point, '0') + d.digits;
    if (d.point >= static_cast<int>(d.digits.size()))
        return out + d.digits + std::string(d.point - d.digits.size(), '0');
    return out + d.digits.substr(0, d.point) + "." + d.digits.substr(d.point);
}

std::string DefaultText(const Decimal& d) {
    if (d.integer) return General(d, 1000, 'E');  // integers are never written in exponent form
    return General(d, d.single ? 7 : 15, 'E');
}

std::string Hex(uint64_t bits, int minDigits, bool upper) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), alphabet[bits & 0xF]);
        bits >>= 4;
    } while (bits);
    if (static_cast<int>(out.size()) < minDigits) out.insert(0, minDigits - out.size(), '0');
    return out;
}

[[noreturn]] void Fail(std::string_view format, const std::string& why) {
    throw FormatError("number format \"" + std::string(format) + "\": " + why);
}

// One letter and up to two digits: a standard format. Returns the precision (-1: none given).
std::optional<int> StandardPrecision(std::string_view format) {
    // Whatever does not fit, such as a letter with three digits, is left for Custom to read as a
    // pattern.
    if (format.empty() || format.size() > 3) return std::nullopt;
    char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
    // -1 keeps "F", which takes the default precision, apart from "F0".
    int precision = -1;
    for (size_t i = 1; i < format.size(); ++i) {
        if (format[i] < '0' || format[i] > '9') return std::nullopt;
        precision = (precision < 0 ? 0 : precision * 10) + (format[i] - '0');
    }
    return precision;
}

std::string Standard(const Decimal& d, uint64_t integerBits, std::string_view format, int precision) {
    char letter = format[0];
    auto orDefault = [&](int def) { return precision < 0 ? def : precision; };
    switch (letter) {
        case 'F':
        case 'f':
            return Fixed(d, orDefault(2), false);
        case 'N':
        case 'n':
            return Fixed(d, orDefault(2), true);
        case 'P':
        case 'p': {
            Decimal scaled = d;
            // A zero must keep point 0; with point 2, IntegerDigits would return "00".
            if (!scaled.zero()) scaled.point += 2;
            return Fixed(scaled, orDefault(2), true) + " %";
        }
        case 'E':
        case 'e':
            return Scientific(d, orDefault(6), letter);
        case 'G':
        case 'g':
        case 'R':
        case 'r': {
            char e = letter == 'g' ? 'e' : 'E';
            if (precision <= 0 || letter == 'R' || letter == 'r') return DefaultText(d);
            Decimal rounded = d;
            KeepDigits(rounded, precision);
            // The precision is also the exponent limit: 1234.5 under "G2" keeps "12", and its
            // exponent 3 reaches the limit 2, giving "1.2E+03".
            return General(rounded, precision, e);
        }
        case 'D':
        case 'd': {
            if (!d.integer) Fail(format, "D is for integers only");
            std::string digits = IntegerDigits(d);
            if (digits.empty()) digits = "0";
            // The sign does not count toward the width: -42 under "D5" is "-00042".
            if (static_cast<int>(digits.size()) < precision) digits.insert(0, precision - digits.size(), '0');
            return Sign(d) + digits;
        }
        case 'X':
        case 'x':
            if (!d.integer) Fail(format, "X is for integers only");
            return Hex(integerBits, orDefault(0), letter == 'X');
        default:
            Fail(format, "unknown format letter");
    }
}

struct Token {
    char kind;  // '0', '#', '.', ',', '%' or 'L' (literal text)
    std::string text;
};

std::vector<Token> ParseCustom(std::string_view format) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '0' || c == '#' || c == '.' || c == ',' || c == '%') {
            tokens.push_back({c, {}});
        } else if (c == '\\') {
            if (++i == format.size()) Fail(format, "'\\' at the end escapes nothing");
            tokens.push_back({'L', std::string(1, format[i])});
        } else if (c == '\'' || c == '"') {
            size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) Fail(format, "unclosed quote");
            tokens.push_back({'L', std::string(format.substr(i + 1, close - i - 1))});
            // The loop's own increment then steps over the closing quote.
            i = close;
        } else if (c == ';') {
            Fail(format, "sections (';') are not supported");
        } else if ((c == 'E' || c == 'e') && i + 1 < format.size() &&
                   (format[i + 1] == '+' || format[i + 1] == '-' || format[i + 1] == '0')) {
            Fail(format, "exponents in custom formats are not supported");
        } else {
            tokens.push_back({'L', std::string(1, c)});
        }
    }
    return tokens;
}

std::string Custom(Decimal d, std::string_view format) {
    std::vector<Token> tokens = ParseCustom(format);
    auto isDigit = [](const Token& t) { return t.kind == '0' || t.kind == '#'; };
    // Without a point, dot lies past the last token: the integer loops cover the whole pattern and
    // the fraction loops do nothing.
    size_t dot = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == '.') {
            dot = i;
            break;
        }

    // Integer section: the leftmost '0' fixes the minimum digit count; commas between digit
    // placeholders group, commas after the last one scale by 1000 each.
    int firstPlaceholder = -1, lastPlaceholder = -1, placeholders = 0, firstZero = -1;
    for (size_t i = 0; i < dot; ++i) {
        if (!isDigit(tokens[i])) continue;
        if (firstPlaceholder < 0) firstPlaceholder = static_cast<int>(i);
        lastPlaceholder = static_cast<int>(i);
        if (tokens[i].kind == '0' && firstZero < 0) firstZero = placeholders;
        ++placeholders;
    }
    // Counted in placeholders, not tokens: "#,##0" has four with its first '0' at index 3, so one
    // digit is required; "0##" requires three.
    int minDigits = firstZero < 0 ? 0 : placeholders - firstZero;
    bool group = false;
    int scale = 0;
    for (size_t i = 0; i < dot; ++i) {
        if (tokens[i].kind != ',') continue;
        if (static_cast<int>(i) > lastPlaceholder)
            ++scale;
        else if (static_cast<int>(i) > firstPlaceholder)
            group = true;
    }
    int decimals = 0, requiredDecimals = 0;
    for (size_t i = dot; i < tokens.size(); ++i)
        if (isDigit(tokens[i])) {
            ++decimals;
            // Ends as the place of the last '0', so "0.0#0#" requires three of its four decimals.
            if (tokens[i].kind == '0') requiredDecimals = decimals;
        }
    int percents = 0;
    for (auto& t : tokens) percents += t.kind == '%';
    // Must come before rounding, so that the decimals apply to the scaled value: 1234567 under
    // "0," becomes 1234.567 and then "1235". Zero keeps point 0, as for percentages above.
    if (!d.zero()) d.point += 2 * percents - 3 * scale;

    RoundToDecimals(d, decimals);
    std::string whole = IntegerDigits(d);
    if (static_cast<int>(whole.size()) < minDigits) whole.insert(0, minDigits - whole.size(), '0');
    std::string fraction = FractionDigits(d, decimals);
    while (static_cast<int>(fraction.size()) > requiredDecimals && fraction.back() == '0') fraction.pop_back();

    // The integer section is filled from the right; the leftmost placeholder takes every
    // digit that is left.
    std::string reversed;
    size_t left = whole.size();
    int position = 0;
    // Takes digits from the right end. Position counts digits and not tokens, so literals between
    // placeholders do not shift the groups.
    auto emitDigit = [&]() {
        if (group && position > 0 && position % 3 == 0) reversed.push_back(',');
        reversed.push_back(whole[--left]);
        ++position;
    };
    // A pattern such as ".00" has no integer placeholder, yet the whole part is still written:
    // 12.5 gives "12.50".
    if (placeholders == 0)
        while (left > 0) emitDigit();
    for (int i = static_cast<int>(dot) - 1; i >= 0; --i) {
        const Token& t = tokens[i];
        if (isDigit(t)) {
            // 1234 under "0-0" puts 4 in the right placeholder and the remaining 123 in the left
            // one, giving "123-4".
            if (i == firstPlaceholder)
                while (left > 0) emitDigit();
            else if (left > 0)
                emitDigit();
        } else if (t.kind == '%') {
            reversed.push_back('%');
        } else if (t.kind == 'L') {
            // Stored backwards because the whole buffer is reversed below, which also restores the
            // byte order of multi-byte characters.
            reversed.append(t.text.rbegin(), t.text.rend());
        }
    }
    // The minus goes ahead of leading literals too: -5 under "a0" is "-a5".
    std::string out = Sign(d) + std::string(reversed.rbegin(), reversed.rend());
    size_t used = 0;
    for (size_t i = dot; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (i == dot) {
            // Optional zeros were trimmed earlier, so 3 under "0.##" has no fraction left and
            // loses its point.
            if (!fraction.empty()) out.push_back('.');
        } else if (isDigit(t)) {
            if (used < fraction.size()) out.push_back(fraction[used++]);
        } else if (t.kind == '%') {
            out.push_back('%');
        } else if (t.kind == 'L') {
            out += t.text;
        }
    }
    return out;
}

std::string Apply(const Decimal& d, uint64_t integerBits, std::string_view format) {
    if (format.empty()) return DefaultText(d);
    // Standard formats are tried first, so a lone letter is a format letter and not literal text.
    if (auto precision = StandardPrecision(format)) return Standard(d, integerBits, format, *precision);
    return Custom(d, format);
}

}  // namespace

std::string NumberFormat::Format(int64_t value, std::string_view format) {
    // Negating in unsigned arithmetic also gives the right magnitude for the lowest int64_t, whose
    // positive counterpart does not fit the signed type.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return Apply(FromInteger(magnitude, value < 0), static_cast<uint64_t>(value), format);
}

std::string NumberFormat::Format(uint64_t value, std::string_view format) {
    return Apply(FromInteger(value, false), value, format);
}

std::string NumberFormat::Format(double value, std::string_view format, bool single) {
    // These return before any format is looked at, since to_chars would give words for them that
    // FromScientific cannot parse.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Shortest digits for the default and round-trip texts; every exact digit for rounding.
    bool shortest = format.empty() || format == "R" || format == "r" || format == "G" || format == "g" ||
                    format == "G0" || format == "g0";
    Decimal d = shortest ? Shortest(value, single) : Exact(single ? static_cast<float>(value) : value);
    // Lets DefaultText switch to an exponent at the single-precision limit.
    d.single = single;
    return Apply(d, 0, format);
}

}  // namespace engine::text
