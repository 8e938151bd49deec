// Sequential throughput of FileStream against plain POSIX read/write on a 64 MiB file, in
// 64 KiB chunks (the buffer size, so FileStream passes them straight through) and in 4 KiB
// chunks (where its buffer gathers them into 64 KiB system calls).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/io/FileStream.h"

namespace {

using engine::io::FileAccess;
using engine::io::FileMode;
using engine::io::FileShare;
using engine::io::FileStream;

// Times writing and reading one scratch file of this size through FileStream and through raw
// system calls, with the same chunk sizes on both sides. The four benchmarks share the path from
// ScratchPath. Write passes recreate the file, while read benchmarks first call EnsureFullFile, so
// they also work when run alone. WriteRaw is both the timed POSIX write and the untimed
// preparation for reads.
constexpr int64_t kFileSize = int64_t{64} << 20;

// One scratch file for the whole run, removed at exit.
class BenchFile {
public:
    // The process id in the name keeps two runs at the same time from sharing a file.
    BenchFile()
        : path_((std::filesystem::temp_directory_path() / ("corvane-io-bench-" + std::to_string(::getpid()) + ".bin"))
                    .string()) {}
    ~BenchFile() {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& ScratchPath() {
    // Created on the first call and destroyed at normal program exit, which is what removes the
    // file.
    static BenchFile file;
    return file.path();
}

// chunkSize must divide kFileSize, since only whole chunks are written: 64 KiB gives 1024 writes
// and 4 KiB gives 16384. Another size would overshoot the end and fail the readers' length checks.
void WriteRaw(const std::string& path, int chunkSize) {
    std::vector<uint8_t> chunk(static_cast<size_t>(chunkSize), 0x5a);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    for (int64_t done = 0; done < kFileSize; done += chunkSize) {
        // A partial write is treated as an error, not resumed, so every counted pass made exactly
        // the expected number of calls.
        if (::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) {
            ::close(fd);
            throw std::runtime_error("short write to " + path);
        }
    }
    ::close(fd);
}

// The read benchmarks need the file in place (and, after the first pass, in the page cache).
void EnsureFullFile() {
    std::error_code ec;
    // For a missing file, file_size sets ec and returns the largest uintmax_t, which differs from
    // kFileSize, so absent and wrongly sized files are both rewritten.
    if (std::filesystem::file_size(ScratchPath(), ec) != static_cast<uintmax_t>(kFileSize)) {
        WriteRaw(ScratchPath(), 1 << 16);
    }
}

void BM_FileStreamWrite(benchmark::State& state) {
    const int chunkSize = static_cast<int>(state.range(0));
    std::vector<uint8_t> chunk(static_cast<size_t>(chunkSize), 0x5a);
    for (auto _ : state) {
        FileStream out(ScratchPath(), FileMode::Create, FileAccess::Write, FileShare::None);
        for (int64_t done = 0; done < kFileSize; done += chunkSize) out.Write(chunk);
        // Closing inside the loop keeps the cost of writing out any buffered remainder in the
        // measured time.
        out.Close();
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

void BM_PosixWrite(benchmark::State& state) {
    const int chunkSize = static_cast<int>(state.range(0));
    for (auto _ : state) WriteRaw(ScratchPath(), chunkSize);
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

void BM_FileStreamRead(benchmark::State& state) {
    EnsureFullFile();
    const int chunkSize = static_cast<int>(state.range(0));
    std::vector<uint8_t> chunk(static_cast<size_t>(chunkSize));
    for (auto _ : state) {
        FileStream in(ScratchPath(), FileMode::Open, FileAccess::Read, FileShare::Read);
        int64_t total = 0;
        for (int n; (n = in.Read(chunk)) > 0;) total += n;
        if (total != kFileSize) state.SkipWithError("FileStream read a different number of bytes");
        benchmark::DoNotOptimize(chunk.data());
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

void BM_PosixRead(benchmark::State& state) {
    EnsureFullFile();
    const int chunkSize = static_cast<int>(state.range(0));
    std::vector<uint8_t> chunk(static_cast<size_t>(chunkSize));
    for (auto _ : state) {
        int fd = ::open(ScratchPath().c_str(), O_RDONLY | O_CLOEXEC);
        int64_t total = 0;
        for (ssize_t n; (n = ::read(fd, chunk.data(), chunk.size())) > 0;) total += n;
        ::close(fd);
        // This also catches a failed open: read on descriptor -1 returns -1, the loop ends at once
        // and total stays 0.
        if (total != kFileSize) state.SkipWithError("read returned a different number of bytes");
        benchmark::DoNotOptimize(chunk.data());
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

// Rates use wall-clock time, because CPU time would leave out the time spent blocked on I/O.
BENCHMARK(BM_FileStreamWrite)->Arg(64 << 10)->Arg(4 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PosixWrite)->Arg(64 << 10)->Arg(4 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FileStreamRead)->Arg(64 << 10)->Arg(4 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PosixRead)->Arg(64 << 10)->Arg(4 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
