// A 64 MiB content file in 64 KiB pieces, 4 requests in flight, fetched by `corvane update`
// from nginx on loopback, beside `aria2c -x4 -s4 -k1M` fetching the same file (1 MiB is aria2's
// smallest split). Whole commands are timed; the update's transfer time (TransferBegin to
// TransferEnd) is reported as well, since the command also applies what it fetched.
//
//   unthrottled  frames run back to back, waiting only for answers
//   60 fps       frames paced as on the phone: the ceiling is 4 x 64 KiB x 60 per second, and
//                the counters give the share of it reached and the main thread's cost per frame
//
// The corvane binary is CORVANE_BINARY, or ../corvane next to this benchmark.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/crypto/Md5.h"
#include "tests/support/Nginx.h"
#include "tests/support/TempDir.h"

namespace {

constexpr size_t kFileSize = 64u << 20;
constexpr double kMiB = 1024.0 * 1024.0;

std::string Hex(const engine::crypto::Md5::Digest& d) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (uint8_t b : d) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

struct Server {
    testing_support::TempDir root;
    std::unique_ptr<testing_support::Nginx> nginx;
    Server() {
        std::string data(kFileSize, '\0');
        uint32_t x = 12345;
        for (char& c : data) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
        root.Write("v1/big.bin", data);
        root.Write("v1/_list", "big.bin/" + std::to_string(kFileSize) + "/" +
                                   Hex(engine::crypto::Md5::Hash(std::string_view(data))) + "\r\n");
        nginx = std::make_unique<testing_support::Nginx>(root.str());
    }
    std::string base() const { return nginx->baseUrl() + "/v1"; }
};

Server& TheServer() {
    static Server server;
    return server;
}

std::string Corvane() {
    if (const char* p = std::getenv("CORVANE_BINARY")) return p;
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "corvane").string();
}

// Runs a command; returns its stdout. Throws when it fails.
std::string Run(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command + "\n" + out);
    return out;
}

struct Stats {
    double transferSeconds = 0, medianUs = 0, p99Us = 0;
    size_t frames = 0;
};

Stats ParseStats(const std::string& out) {
    Stats s;
    double mib = 0, rate = 0;
    const auto at = out.find("transfer: ");
    if (at == std::string::npos ||
        std::sscanf(out.c_str() + at,
                    "transfer: %lf MiB in %lf s (%lf MiB/s), %zu frames, frame cost median %lf us, p99 %lf us", &mib,
                    &s.transferSeconds, &rate, &s.frames, &s.medianUs, &s.p99Us) != 6)
        throw std::runtime_error("no transfer statistics in: " + out);
    return s;
}

void CorvaneUpdate(benchmark::State& state, int fps) {
    Server& server = TheServer();
    Stats total;
    double commandSeconds = 0;
    for (auto _ : state) {
        testing_support::TempDir data;
        const auto start = std::chrono::steady_clock::now();
        const std::string out = Run(Corvane() + " update --url " + server.base() + " --data-dir " + data.str() +
                                    " --concurrency 4 --stats --fps " + std::to_string(fps) + " 2>/dev/null");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const Stats s = ParseStats(out);
        state.SetIterationTime(seconds);
        commandSeconds += seconds;
        total.transferSeconds += s.transferSeconds;
        total.medianUs += s.medianUs;
        total.p99Us += s.p99Us;
    }
    const double n = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
    state.counters["transfer_MiB_per_s"] = kFileSize / kMiB / (total.transferSeconds / n);
    state.counters["command_s"] = commandSeconds / n;
    state.counters["frame_median_us"] = total.medianUs / n;
    state.counters["frame_p99_us"] = total.p99Us / n;
    if (fps > 0) {
        const double ceiling = 4 * 65536.0 * fps;
        state.counters["share_of_ceiling"] = kFileSize / (total.transferSeconds / n) / ceiling;
    }
}

void BM_CorvaneUpdate_Unthrottled(benchmark::State& state) { CorvaneUpdate(state, 0); }
void BM_CorvaneUpdate_60fps(benchmark::State& state) { CorvaneUpdate(state, 60); }

void BM_Aria2c(benchmark::State& state) {
    Server& server = TheServer();
    for (auto _ : state) {
        testing_support::TempDir data;
        const auto start = std::chrono::steady_clock::now();
        Run("aria2c -x4 -s4 -k1M --file-allocation=none --allow-overwrite=true --console-log-level=error "
            "--summary-interval=0 -q -d " +
            data.str() + " -o big.bin " + server.base() + "/big.bin");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

}  // namespace

BENCHMARK(BM_CorvaneUpdate_Unthrottled)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Aria2c)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CorvaneUpdate_60fps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
