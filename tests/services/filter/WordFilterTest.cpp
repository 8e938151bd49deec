// The word filter's matching rules, the fast filter against the literal reference, and the
// word lists (files, the default list, replacement by the scripts' side).
#include <gtest/gtest.h>
#include <locale.h>

#include <cwctype>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "services/filter/FastWordFilter.h"
#include "services/filter/FilterWordMgr.h"
#include "services/filter/Utf16Text.h"
#include "services/filter/WordFilter.h"
#include "services/filter/WordList.h"
#include "tests/support/TempDir.h"
#include "tests/support/filter/ReferenceWordFilter.h"

using corvane::services::FastFilter;
using corvane::services::ReferenceFilter;
using corvane::services::WordList;

namespace {

// The list is const, so both filters can read the same one and neither can change it between the
// two calls.
std::shared_ptr<const WordList> List(std::vector<std::string> words) {
    return std::make_shared<const WordList>(std::move(words));
}

// One call of the filter with its expected outcome. The fields stand in the order of the table's
// columns, since the rows are filled in by position.
struct FilterCase {
    const char* name;
    std::vector<std::string> words;
    std::string content;
    // How many other characters may stand between two neighbouring characters of a word: at 1,
    // "坏-蛋" matches and "坏--蛋" does not.
    int deep = 1;
    // The text is left unmasked but is still trimmed, as " 坏蛋 " giving "坏蛋" shows.
    bool checkOnly = false;
    bool trim = true;
    // Written once for each UTF-16 unit of the matched span, symbols in between included, so "ab"
    // with "##" becomes "####".
    std::string replace = "*";
    bool found;
    std::string result;
};

TEST(WordFilterRules, EdgeCases) {
    const std::vector<std::string> base = {"坏蛋", "ab", "xyz"};
    // Several rows fix limits of the matching that must stay. In "a,,ab" at depth 1 the search
    // starts at the first 'a', looks no further than index 2, finds no 'b' and gives up, though
    // "ab" stands at index 3. In the last row the replacement 'A' equals the word 'a' once case is
    // ignored, so a filter that searched its own output again would never finish.
    const std::vector<FilterCase> cases = {
        {"no listed word: false, trimmed text", base, "  你好世界 \t", 1, false, true, "*", false, "你好世界"},
        {"no trim keeps the spaces", base, "  你好 ", 1, false, false, "*", false, "  你好 "},
        {"contiguous word", base, "你是坏蛋", 1, false, true, "*", true, "你是**"},
        {"one symbol between: span with it, three stars", base, "坏-蛋", 1, false, true, "*", true, "***"},
        {"two symbols between is too far at depth 1", base, "坏--蛋", 1, false, true, "*", false, "坏--蛋"},
        {"depth 2 reaches two symbols", base, "坏--蛋", 2, false, true, "*", true, "****"},
        {"depth 0 needs the word contiguous", base, "坏-蛋", 0, false, true, "*", false, "坏-蛋"},
        {"depth 0, contiguous", base, "坏蛋", 0, false, true, "*", true, "**"},
        {"a later contiguous copy is missed after an early first character", base, "坏-蛋 坏蛋", 0, false, true, "*",
         false, "坏-蛋 坏蛋"},
        {"check_only never changes the text", base, " 坏蛋 ", 1, true, true, "*", true, "坏蛋"},
        {"check_only without a match", base, "好人", 1, true, true, "*", false, "好人"},
        {"no backtracking: only the first 'a' is tried", {"ab"}, "a,,ab", 1, false, true, "*", false, "a,,ab"},
        {"ASCII case ignored both ways", base, "AB and XyZ", 1, false, true, "*", true, "** and ***"},
        {"every occurrence, one after another", base, "ab ab ab", 1, false, true, "*", true, "** ** **"},
        {"longer replace_str grows the text", base, "ab", 1, false, true, "##", true, "####"},
        {"replace_str is removed from entries first", {"a*b", "***"}, "a-b", 1, false, true, "*", true, "***"},
        {"empty entries are skipped", {"", "ab"}, "xab", 1, false, true, "*", true, "x**"},
        {"characters outside the BMP count as two", {"😀x"}, "😀x", 0, false, true, "*", true, "***"},
        {"list order: first entry masks before the second sees it",
         {"ab", "bc"},
         "abc",
         0,
         false,
         true,
         "*",
         true,
         "**c"},
        {"replace_str sharing a character with a word ends", {"a"}, "a", 1, false, true, "A", true, "A"},
    };
    for (const auto& c : cases) {
        auto list = List(c.words);
        std::string fast, reference;
        bool fastFound = FastFilter(list.get(), c.content, fast, c.deep, c.checkOnly, c.trim, c.replace, "t");
        bool refFound = ReferenceFilter(list.get(), c.content, reference, c.deep, c.checkOnly, c.trim, c.replace, "t");
        // The reference is held to the table as well, because the generated tests below trust it
        // as the measure for the fast filter.
        EXPECT_EQ(refFound, c.found) << c.name;
        EXPECT_EQ(reference, c.result) << c.name;
        EXPECT_EQ(fastFound, c.found) << c.name;
        EXPECT_EQ(fast, c.result) << c.name;
    }
}

TEST(WordFilterRules, MissingListAndEmptyReplacement) {
    std::string out;
    // With no list the empty replacement is not rejected: the call returns false and still hands
    // back the trimmed text.
    EXPECT_FALSE(FastFilter(nullptr, " ab ", out, 1, false, true, "", "WordFilter.filter"));
    EXPECT_EQ(out, "ab");
    auto list = List({"ab"});
    // With a list, both filters must refuse an empty replacement, and the error must carry the
    // caller's name given as the last argument.
    for (auto* impl : {&FastFilter, &ReferenceFilter}) {
        try {
            impl(list.get(), "ab", out, 1, false, true, "", "WordFilter.filter");
            ADD_FAILURE() << "an empty replace_str was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("WordFilter.filter"), std::string::npos) << e.what();
        }
    }
}

// Texts made mostly of the list's own characters, with symbols, spaces, case changes and
// characters of replace_str mixed in, so matches, near misses and repeats are frequent.
TEST(WordFilterRules, FastAgreesWithTheLiteralRulesOnGeneratedTexts) {
    // The entries overlap and share characters on purpose, so the order in which they mask
    // matters. With "*" as the replacement, "x*y" turns into "xy" and the entry "*" becomes empty
    // and is skipped.
    const std::vector<std::string> words = {"坏蛋", "笨蛋", "坏人", "ab", "Abc",      "bca", "x*y",
                                            "蛋",   "zz",   "",     "q😀", "星星点灯", "aaa", "*"};
    auto list = List(words);
    // The last piece is a byte that is not valid UTF-8, so broken input is compared too.
    const std::vector<std::string> pieces = {"坏", "蛋", "笨", "人", "a",  "A",  "b",  "B", "c", "x", "y",  "z",   "Z",
                                             "*",  "-",  " ",  "\t", "星", "点", "灯", "😀", "q", "#", "好", "\xff"};
    const std::vector<std::string> replacements = {"*", "#", "**", "x", "A", "蛋"};
    // The fixed seed brings the same texts back on each run, so a disagreement can be repeated.
    std::mt19937 rng(20240607);
    int matched = 0;
    for (int i = 0; i < 6000; ++i) {
        std::string text;
        int len = static_cast<int>(rng() % 24);
        for (int k = 0; k < len; ++k) text += pieces[rng() % pieces.size()];
        // Gives 0 to 3, lowered by one about once in ten, so a negative depth of -1 also turns up
        // now and then.
        int deep = static_cast<int>(rng() % 4) - (rng() % 10 == 0 ? 1 : 0);
        bool checkOnly = rng() % 4 == 0, trim = rng() % 3 != 0;
        const std::string& replace = replacements[rng() % replacements.size()];
        std::string fast, reference;
        bool f = FastFilter(list.get(), text, fast, deep, checkOnly, trim, replace, "t");
        bool r = ReferenceFilter(list.get(), text, reference, deep, checkOnly, trim, replace, "t");
        // Stops at the first disagreement, with the text, depth and replacement needed to replay
        // it.
        ASSERT_EQ(f, r) << "text '" << text << "' deep " << deep << " replace '" << replace << "'";
        ASSERT_EQ(fast, reference) << "text '" << text << "' deep " << deep << " replace '" << replace << "'";
        matched += r;
    }
    EXPECT_GT(matched, 1000);  // the generator really exercises matching
}

// The same on the shipped default list, with texts built from its own words and characters.
TEST(WordFilterRules, FastAgreesWithTheLiteralRulesOnTheDefaultList) {
    // The lists are static and shared by the tests, so the default one is asked for again in case
    // another test replaced it.
    WordFilter::SetListFiles({});
    auto list = WordFilter::s_filters();
    ASSERT_NE(list, nullptr);
    std::vector<std::u16string> chars;
    // Single UTF-16 units are collected with their repeats, so a character common in the list is
    // also common in the texts.
    for (const auto& w : list->units())
        for (char16_t c : w) chars.push_back(std::u16string(1, c));
    std::mt19937 rng(99);
    const std::vector<std::string> noise = {"-", " ", "，", "x", "!", "好"};
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        int len = static_cast<int>(rng() % 16);
        for (int k = 0; k < len; ++k) {
            // Of six outcomes, three add one character from the list, two add noise and one adds a
            // whole entry: near misses are frequent and full matches still certain to be tried.
            unsigned r = rng() % 6;
            if (r < 3)
                text += corvane::services::ToUtf8(chars[rng() % chars.size()]);
            else if (r < 5)
                text += noise[rng() % noise.size()];
            else
                text += list->entries()[rng() % list->size()];
        }
        // Depths 0 to 2 cover contiguous words and gaps of one or two characters.
        int deep = static_cast<int>(rng() % 3);
        std::string fast, reference;
        bool f = FastFilter(list.get(), text, fast, deep, false, true, "*", "t");
        bool r = ReferenceFilter(list.get(), text, reference, deep, false, true, "*", "t");
        ASSERT_EQ(f, r) << text;
        ASSERT_EQ(fast, reference) << text;
    }
}

TEST(WordList, ReadsOneEntryPerLine) {
    // The byte order mark and the carriage return are dropped, the blank line stays as an empty
    // entry, and the last line counts without a line break. The literal is split after \xBF
    // because the 'a' would otherwise be read as part of the hex escape.
    EXPECT_EQ(WordList::SplitLines("\xEF\xBB\xBF"
                                   "a\r\nb\n\nc"),
              (std::vector<std::string>{"a", "b", "", "c"}));
    // A line break at the very end adds no empty entry.
    EXPECT_EQ(WordList::SplitLines("a\nb\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(WordList::SplitLines("").empty());
    testing_support::TempDir dir;
    EXPECT_EQ(WordList::LoadFile(dir.Write("w.txt", "坏蛋\r\n笨蛋\n"))->entries(),
              (std::vector<std::string>{"坏蛋", "笨蛋"}));
    try {
        WordList::LoadFile(dir / "absent.txt");
        ADD_FAILURE() << "a missing file loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("absent.txt"), std::string::npos) << e.what();
    }
}

// The static filters: the default list loads on first use, the operator's files replace it,
// the scripts' side may replace or remove the list.
TEST(WordFilterLists, DefaultOperatorAndReplacedLists) {
    // Both filters keep their own static list, so each has to be put back to its default.
    WordFilter::SetListFiles({});
    FilterWordMgr::SetListFiles({});
    auto defaults = WordFilter::s_filters();
    ASSERT_NE(defaults, nullptr) << "the default list data/wordfilter/words.txt was not found";
    EXPECT_GT(defaults->size(), 100u);
    auto extended = FilterWordMgr::s_filters();
    ASSERT_NE(extended, nullptr);
    // The extended list holds two entries more than the default one, which is why the same text
    // can pass the first filter and be caught by the second.
    EXPECT_EQ(extended->size(), defaults->size() + 2);
    std::string out;
    EXPECT_TRUE(WordFilter::filter("我在玩赌-博游戏", out));
    // The dash lies inside the span, so three characters are masked for a two-character word.
    EXPECT_EQ(out, "我在玩***游戏");
    EXPECT_FALSE(WordFilter::filter("账号交易", out, 1, true));
    EXPECT_TRUE(FilterWordMgr::filterText("账号交易", out, 1, true));

    testing_support::TempDir dir;
    // Words from both files apply together, and as the "赌博" check shows, they take the place of
    // the default list instead of adding to it.
    WordFilter::SetListFiles({dir.Write("mine.txt", "苹果\n"), dir.Write("more.txt", "香蕉\n")});
    EXPECT_TRUE(WordFilter::filter("苹果和香蕉", out));
    EXPECT_EQ(out, "**和**");
    EXPECT_FALSE(WordFilter::filter("赌博", out));

    WordFilter::set_s_filters(List({"橙子"}));
    EXPECT_TRUE(WordFilter::filter("橙子", out));
    // Null removes the list altogether: nothing matches and the default does not come back, but
    // the text is still trimmed.
    WordFilter::set_s_filters(nullptr);
    EXPECT_FALSE(WordFilter::filter(" 橙子 ", out));
    EXPECT_EQ(out, "橙子");

    // A list file that cannot be read leaves the list missing (and is logged).
    WordFilter::SetListFiles({dir / "absent.txt"});
    // There is no fallback to the default list, so an unreadable file turns matching off.
    EXPECT_EQ(WordFilter::s_filters(), nullptr);
    // An empty set of files brings the default back even after a failed load, and leaves it in
    // place for later tests.
    WordFilter::SetListFiles({});
    EXPECT_TRUE(WordFilter::filter("赌博", out));
}

TEST(Utf16Text, ConversionsFoldingAndTrim) {
    using namespace corvane::services;
    EXPECT_EQ(ToUtf8(ToUtf16("a坏😀")), "a坏😀");
    // One unit each for 'a' and '坏', two for the emoji, which needs a surrogate pair.
    EXPECT_EQ(ToUtf16("a坏😀").size(), 4u);
    // The stray byte and the cut-off three-byte character each become one U+FFFD, so the two bytes
    // left of the latter do not give two. The literals are split before 'b' because it is a hex
    // digit and would join the escape.
    EXPECT_EQ(ToUtf8(ToUtf16("a\xff"
                             "b\xe5\x9d")),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    EXPECT_EQ(FoldCase(u'A'), FoldCase(u'a'));
    EXPECT_EQ(FoldCase(u'\u00C9'), FoldCase(u'\u00E9'));  // É é
    EXPECT_EQ(FoldCase(u'\u212A'), FoldCase(u'k'));       // Kelvin sign
    EXPECT_NE(FoldCase(u'坏'), FoldCase(u'蛋'));
    // The ideographic space and the no-break space are trimmed like ordinary white space.
    EXPECT_EQ(Trim(u"\u3000 ab\u00A0\n"), u"ab");
}

TEST(Utf16Text, FoldingFromManyThreadsAtOnceMatchesTheLocalesMappingsForTheWholeBmp) {
    using namespace corvane::services;
    // The mappings as the C.UTF-8 locale gives them, unit by unit.
    locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    // The test needs this locale on the machine and stops here without it, since the expected
    // table is built from it.
    ASSERT_NE(loc, nullptr);
    std::vector<char16_t> expected(0x10000);
    // The counter is wider than 16 bits because a char16_t would wrap to 0 after 0xFFFF and the
    // loop would never end.
    for (char32_t c = 0; c < 0x10000; ++c) {
        char32_t folded = c;
        if (c < 0x80) {
            // ASCII is folded by arithmetic: 'A' is 65 and becomes 97, which is 'a'.
            if (c >= 'A' && c <= 'Z') folded = c + 32;
        } else if (c < 0xD800 || c > 0xDFFF) {
            // Going up and then down brings together letters that share one capital: final sigma
            // U+03C2 goes up to U+03A3 and down to U+03C3, like the ordinary sigma. Surrogates
            // skip this branch and stay as they are.
            auto down = static_cast<char32_t>(towlower_l(towupper_l(static_cast<wint_t>(c), loc), loc));
            // A result beyond 16 bits would not fit in one unit, so the character then keeps its
            // own value. U+0130 and U+0131 are left out too; otherwise the dotless i would go up
            // to 'I' and come down as 'i'.
            if (down < 0x10000 && c != 0x130 && c != 0x131) folded = down;
        }
        expected[c] = static_cast<char16_t>(folded);
    }
    freelocale(loc);
    // Folding is set up as it goes; threads that start together all reach unbuilt parts.
    std::vector<std::vector<char16_t>> seen(4, std::vector<char16_t>(0x10000));
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&seen, t] {
            for (char32_t c = 0; c < 0x10000; ++c) {
                // Even threads count up and odd ones down, so first use happens at both ends at
                // once and the threads cross in the middle.
                const auto unit = static_cast<char16_t>(t % 2 ? 0xFFFF - c : c);  // from both ends
                // Each thread writes to its own row, so the folding tables are all that the
                // threads share.
                seen[t][unit] = FoldCase(unit);
            }
        });
    // The rows may be read only after every thread has ended.
    for (auto& th : threads) th.join();
    for (size_t t = 0; t < seen.size(); ++t) {
        size_t wrong = 0;
        // Mismatches are counted and checked once per thread, as a check for each unit could print
        // 65536 failures.
        for (size_t c = 0; c < 0x10000; ++c) wrong += seen[t][c] != expected[c];
        EXPECT_EQ(wrong, 0u) << "thread " << t;
    }
}

}  // namespace
