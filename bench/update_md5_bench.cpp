// MD5 of a 256 MiB file: our file hashing and the SDK's stream route, against the openssl
// command (whole process, so it carries its start-up too). Report the ratio of the times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/crypto/Md5.h"
#include "platform/io/FileStream.h"
#include "tests/support/TempDir.h"
#include "update/sdk/Utility.h"

namespace {

// 256 MiB is 268,435,456 bytes, a whole number of the 1 MiB blocks written below, so the file ends
// at exactly this size.
constexpr size_t kSize = size_t{256} << 20;

// The first call writes the file and later calls return the same path. Benchmarks call this before
// their timing loop, so the writing is not measured. `dir` must stay declared before `path`, whose
// initialiser uses it.
const std::string& BigFile() {
    static testing_support::TempDir dir;
    static std::string path = [] {
        std::string p = dir / "big.bin";
        std::ofstream out(p, std::ios::binary);
        std::vector<char> block(1 << 20);
        uint32_t x = 1;
        for (size_t written = 0; written < kSize; written += block.size()) {
            for (auto& c : block) {
                // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same bytes
                // on every run. The top byte is kept because the low bits of such a generator
                // repeat quickly. From x = 1 the first step gives 1015568748, so the first byte is
                // 60.
                x = x * 1664525u + 1013904223u;
                c = static_cast<char>(x >> 24);
            }
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        return p;
    }();
    return path;
}

void BM_UpdateMd5File256MiB(benchmark::State& state) {
    const std::string& path = BigFile();
    for (auto _ : state) benchmark::DoNotOptimize(engine::crypto::Md5::HashFile(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_UpdateMd5File256MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdateMd5Stream256MiB(benchmark::State& state) {
    const std::string& path = BigFile();
    for (auto _ : state) {
        // A stream is read to its end once, so each iteration opens its own, and the opening is
        // part of the measured time.
        engine::io::FileStream s(path, engine::io::FileMode::Open, engine::io::FileAccess::Read);
        benchmark::DoNotOptimize(KarvoSDK::Utility::HashStream(s));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_UpdateMd5Stream256MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdateMd5File256MiBOpensslCommand(benchmark::State& state) {
    const std::string command = "openssl md5 '" + BigFile() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("openssl md5 failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
// Real time matters here because the hashing runs in a child process, whose CPU time is not
// counted as this process's own.
BENCHMARK(BM_UpdateMd5File256MiBOpensslCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
