#pragma once
// Limits shared by the word filter's two implementations (the fast one and the literal
// reference it is checked against), so both give the same result on every input.
//
// The matching rules would loop forever when replace_str shares a character with a listed
// word (each replacement makes a new match); the limits end that:
//   - one list entry is replaced at most as many times as the text had UTF-16 units when the
//     entry was first tried (a replace_str that shares no character with the word never gets
//     near that: every replacement removes one occurrence of the word's first character);
//   - the text may not grow past kMaxFilterTextUnits units; past that the call fails.
#include <cstddef>

namespace corvane::services {

constexpr size_t kMaxFilterTextUnits = size_t{1} << 20;

}  // namespace corvane::services
