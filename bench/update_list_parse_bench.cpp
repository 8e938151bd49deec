// Parsing a content list of 100 000 lines, from text and from a stream.
#include <benchmark/benchmark.h>

#include <span>
#include <string>

#include "platform/io/MemoryStream.h"
#include "update/karvo/ContentList.h"

namespace {

constexpr int kLines = 100000;

// Built on the first call and kept for the whole run. Both benchmarks fetch it before their loops,
// so formatting is never timed and they parse identical bytes.
const std::string& ListText() {
    static std::string text = [] {
        std::vector<Karvo::FileItem> list;
        for (int i = 0; i < kLines; ++i)
            list.emplace_back("bundle_" + std::to_string(i) + ".ab", 1000 + i * 37, "0cc175b9c0f1b6a831c399e269772661");
        return Karvo::ContentList::Format(list);
    }();
    return text;
}

void BM_UpdateListParse100000(benchmark::State& state) {
    const std::string& text = ListText();
    for (auto _ : state) {
        auto list = Karvo::ContentList::Parse(std::string_view(text));
        if (list.size() != kLines) state.SkipWithError("wrong line count");
        benchmark::DoNotOptimize(list.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_UpdateListParse100000)->Unit(benchmark::kMillisecond);

void BM_UpdateListParse100000FromStream(benchmark::State& state) {
    const std::string& text = ListText();
    // A view of the static text, not a copy; it stays valid because that string lives until the
    // program exits.
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    for (auto _ : state) {
        // A new stream for each pass, so that every parse starts at the first byte; its
        // construction is part of the measured time.
        auto stream = engine::io::MemoryStream::ReadOnly(bytes);
        auto list = Karvo::ContentList::Parse(stream);
        benchmark::DoNotOptimize(list.data());
    }
    // Counted exactly as in the text benchmark, so the two byte rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_UpdateListParse100000FromStream)->Unit(benchmark::kMillisecond);

}  // namespace
