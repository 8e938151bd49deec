#pragma once
// Package entry names compare ignoring letter case: ordinal comparison after simple case
// folding of each character. CaseFoldKey gives the folded form used as the comparison key.
// ASCII takes a fast path; other characters fold through the C.UTF-8 locale's case mappings.
// Bytes that are not valid UTF-8 stay as they are.
#include <cstdint>
#include <string>
#include <string_view>

namespace KarvoSDK::Android {

std::string CaseFoldKey(std::string_view name);
// Whether `text` begins with `prefix`, letter case ignored.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
// Whether the two names are the same, letter case ignored (their CaseFoldKey forms are equal).
bool SameIgnoringCase(std::string_view a, std::string_view b);
// A hash of the name's CaseFoldKey form. ASCII names, nearly all of them, are hashed eight
// bytes at a time without building that form.
uint64_t CaseFoldHash(std::string_view name);

}  // namespace KarvoSDK::Android
