#pragma once
// Lengths of UTF-8 text counted the way the scripts' original platform counted characters:
// in UTF-16 code units (a character beyond U+FFFF counts 2). Cuts always fall between
// characters, never inside a UTF-8 sequence. A malformed byte counts as one character.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::text {

// The number of UTF-16 code units `text` would take.
size_t Utf16Length(std::string_view text);
// The byte length of the longest prefix of `text` that is at most `units` UTF-16 units long.
size_t Utf16PrefixBytes(std::string_view text, size_t units);
// That prefix itself.
std::string Utf16Left(std::string_view text, size_t units);
// `text` without its last `units` UTF-16 units; a character that straddles the cut goes too.
// Empty when the text is not longer than `units`.
std::string Utf16DropLast(std::string_view text, size_t units);

}  // namespace engine::text
