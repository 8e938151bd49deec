#pragma once
// Text as the word filter sees it: UTF-16 code units, as the scripts' original platform
// counted characters. Conversions never cut inside a UTF-8 sequence; bytes that are not
// valid UTF-8 become U+FFFD, as a decoder of the original platform would make them.
#include <string>
#include <string_view>

namespace corvane::services {

std::u16string ToUtf16(std::string_view utf8);
// A lone surrogate (which well-formed input never produces) becomes U+FFFD.
std::string ToUtf8(std::u16string_view utf16);

// Simple case folding of one code unit: the unit's upper case, then that one's lower case,
// so 'A', 'a', Kelvin sign and long s line up; surrogates fold to themselves.
char16_t FoldCase(char16_t c);

// The characters a text trim removes: Unicode white space (U+0009..U+000D, U+0020, U+0085,
// U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool IsWhiteSpace(char16_t c);
std::u16string_view Trim(std::u16string_view text);

}  // namespace corvane::services
