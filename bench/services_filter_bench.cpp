// The word filter on chat-length texts with a 2 384-entry list shaped like the game's
// (mostly 2-4 CJK characters, some single characters, some ASCII, a few empty entries and
// entries with '*', repeats included): the fast filter against the literal reference.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "services/filter/FastWordFilter.h"
#include "services/filter/Utf16Text.h"
#include "services/filter/WordList.h"
#include "tests/support/filter/ReferenceWordFilter.h"

namespace {

std::string Cjk(std::mt19937& rng, int range) {
    return corvane::services::ToUtf8(std::u16string(1, static_cast<char16_t>(0x4E00 + rng() % range)));
}

std::shared_ptr<const corvane::services::WordList> GameSizedList() {
    std::mt19937 rng(7);
    std::vector<std::string> distinct;
    for (int i = 0; i < 1651; ++i) {
        std::string w;
        if (i < 52) {
            w = Cjk(rng, 3000);
        } else if (i < 92) {
            int len = 2 + static_cast<int>(rng() % 5);
            for (int k = 0; k < len; ++k) w += static_cast<char>("abcdefghijklmnopqrstuvwxyz0123456789"[rng() % 36]);
        } else if (i < 96) {
            w = Cjk(rng, 3000) + "*" + Cjk(rng, 3000);
        } else {
            int len = 2 + static_cast<int>(rng() % 3);
            for (int k = 0; k < len; ++k) w += Cjk(rng, 3000);
        }
        distinct.push_back(w);
    }
    std::vector<std::string> entries = distinct;
    while (entries.size() < 2380) entries.push_back(distinct[rng() % distinct.size()]);
    for (int i = 0; i < 4; ++i) entries.push_back("");
    std::shuffle(entries.begin(), entries.end(), rng);
    return std::make_shared<const corvane::services::WordList>(std::move(entries));
}

// Chat lines of 8 to 40 characters: common characters, Latin words, punctuation, and now
// and then a listed word, sometimes with a symbol inside it.
std::vector<std::string> ChatLines(const corvane::services::WordList& list) {
    std::mt19937 rng(11);
    std::vector<std::string> lines;
    const std::vector<std::string> filler = {"，", "！", " ", "ok", "哈", "gg", "?", "666", "-"};
    for (int i = 0; i < 256; ++i) {
        std::string line;
        int len = 8 + static_cast<int>(rng() % 33);
        for (int k = 0; k < len; ++k) {
            unsigned r = rng() % 10;
            if (r < 6)
                line += Cjk(rng, 3000);
            else if (r < 9)
                line += filler[rng() % filler.size()];
            else if (r == 9 && rng() % 4 == 0) {
                const std::string& w = list.entries()[rng() % list.size()];
                line += w.empty() ? "x" : w;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

template <auto Filter>
void Run(benchmark::State& state) {
    static auto list = GameSizedList();
    static auto lines = ChatLines(*list);
    size_t i = 0, bytes = 0;
    std::string out;
    for (auto _ : state) {
        const std::string& line = lines[i++ % lines.size()];
        benchmark::DoNotOptimize(Filter(list.get(), line, out, 1, false, true, "*", "WordFilter.filter"));
        bytes += line.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetItemsProcessed(state.iterations());
}

void BM_WordFilter_Fast(benchmark::State& state) { Run<&corvane::services::FastFilter>(state); }
void BM_WordFilter_Reference(benchmark::State& state) { Run<&corvane::services::ReferenceFilter>(state); }

BENCHMARK(BM_WordFilter_Fast);
BENCHMARK(BM_WordFilter_Reference);

// Long texts (a mail, a pasted log) made of the chat lines above: the rate per byte should not
// fall with the length. Compare the 256 KiB rate to the 4 KiB one.
void BM_WordFilter_LongText(benchmark::State& state) {
    static auto list = GameSizedList();
    static auto lines = ChatLines(*list);
    auto size = static_cast<size_t>(state.range(0));
    std::string text;
    for (size_t i = 0; text.size() < size; ++i) text += lines[i % lines.size()] + "\n";
    text.resize(size);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
    std::string out;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            corvane::services::FastFilter(list.get(), text, out, 1, false, true, "*", "WordFilter.filter"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WordFilter_LongText)->Arg(4096)->Arg(262144)->Unit(benchmark::kMillisecond);

}  // namespace
