// Fuzz target: the fast word filter against the literal reference on arbitrary text. The
// first byte picks the depth and the flags, the second the replacement; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/filter/FastWordFilter.h"
#include "services/filter/WordList.h"
#include "tests/support/filter/ReferenceWordFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto list = std::make_shared<const corvane::services::WordList>(std::vector<std::string>{
        "坏蛋", "笨蛋", "ab", "Abc", "x*y", "蛋", "", "q😀", "星星点灯", "aaa", "*", "İi", "ſs", "K"});
    static const char* const replacements[] = {"*", "#", "**", "a", "蛋", "😀"};
    if (size < 2) return 0;
    int deep = static_cast<int>(data[0] & 3) - 1;
    bool checkOnly = data[0] & 4, trim = data[0] & 8;
    const char* replace = replacements[data[1] % 6];
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string fast, reference;
    bool f = false, r = false, fastThrew = false, refThrew = false;
    try {
        f = corvane::services::FastFilter(list.get(), text, fast, deep, checkOnly, trim, replace, "fuzz");
    } catch (const std::length_error&) {
        fastThrew = true;
    }
    try {
        r = corvane::services::ReferenceFilter(list.get(), text, reference, deep, checkOnly, trim, replace, "fuzz");
    } catch (const std::length_error&) {
        refThrew = true;
    }
    if (fastThrew != refThrew || (!fastThrew && (f != r || fast != reference))) std::abort();
    return 0;
}
