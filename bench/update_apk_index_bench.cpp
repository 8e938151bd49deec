// Indexing a package: the package reader's central directory scan (and local header visits)
// against libzip's zip_open reading every name. Report the ratio of the two times.
// Two shapes: 50 000 entries of 16 bytes, and packages of real-sized entries (mixed sizes
// from 1 KiB to 64 KiB, 8 KiB on average: 50 000 of them make a 417 MB package). Beside them,
// the floor under the real-sized index: its local header reads alone, on one thread.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/io/FileStream.h"
#include "tests/support/TempDir.h"
#include "update/android/APKFileSystem.h"

namespace {

constexpr int kEntries = 50000;

// Written once per run with libzip: names like assets/bundles/d042/f04217.bin, 16 bytes each.
const std::string& Package() {
    static testing_support::TempDir dir;
    static std::string path = [] {
        // zip_open converts DOS times with mktime per entry; without TZ that stats
        // /etc/localtime every time and measures the time zone code instead of the index.
        setenv("TZ", "UTC", 1);
        std::string p = dir / "big.apk";
        int err = 0;
        zip_t* z = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        static const char kData[] = "0123456789abcdef";
        for (int i = 0; i < kEntries; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "assets/bundles/d%03d/f%05d.bin", i % 1000, i);
            zip_source_t* src = zip_source_buffer(z, kData, 16, 0);
            zip_int64_t index = zip_file_add(z, name, src, ZIP_FL_ENC_UTF_8);
            zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
        zip_close(z);
        return p;
    }();
    return path;
}

// The peer: zip_open, then every name read; returns the entry count and adds the name lengths.
zip_int64_t LibzipOpenWithNames(const std::string& path, size_t& total) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) total += std::strlen(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    zip_discard(z);
    return n;
}

void BM_UpdateApkIndex50000(benchmark::State& state) {
    const std::string& path = Package();
    for (auto _ : state) {
        KarvoSDK::Android::APKFileSystem apk(path, "bundles");
        if (apk.GetFiles().size() != kEntries) state.SkipWithError("wrong entry count");
        benchmark::DoNotOptimize(apk.GetFiles().data());
    }
}
BENCHMARK(BM_UpdateApkIndex50000)->Unit(benchmark::kMillisecond);

void BM_UpdateApkIndex50000LibzipOpen(benchmark::State& state) {
    const std::string& path = Package();
    for (auto _ : state) {
        size_t total = 0;
        zip_int64_t n = LibzipOpenWithNames(path, total);
        if (n != kEntries) state.SkipWithError("wrong entry count");
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_UpdateApkIndex50000LibzipOpen)->Unit(benchmark::kMillisecond);

// A package of `entries` entries with sizes drawn from 1 KiB to 64 KiB, written once per size.
const std::string& RealSizedPackage(int entries) {
    static testing_support::TempDir dir;
    static std::map<int, std::string> paths;
    auto found = paths.find(entries);
    if (found != paths.end()) return found->second;
    setenv("TZ", "UTC", 1);
    std::string p = dir / ("real" + std::to_string(entries) + ".apk");
    static std::vector<char> data(65536, 'x');
    std::mt19937 random(static_cast<unsigned>(entries));
    // Mostly small files, a few large ones: 8 KiB on average.
    std::exponential_distribution<double> sizes(1.0 / 7168.0);
    int err = 0;
    zip_t* z = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (int i = 0; i < entries; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "assets/bundles/d%03d/f%05d.bin", i % 1000, i);
        auto size = static_cast<zip_uint64_t>(std::min(65536.0, 1024.0 + sizes(random)));
        zip_source_t* src = zip_source_buffer(z, data.data(), size, 0);
        zip_int64_t index = zip_file_add(z, name, src, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    zip_close(z);
    return paths.emplace(entries, p).first->second;
}

void BM_UpdateApkIndexRealSized(benchmark::State& state) {
    auto entries = static_cast<int>(state.range(0));
    const std::string& path = RealSizedPackage(entries);
    for (auto _ : state) {
        KarvoSDK::Android::APKFileSystem apk(path, "bundles");
        if (apk.GetFiles().size() != static_cast<size_t>(entries)) state.SkipWithError("wrong entry count");
        benchmark::DoNotOptimize(apk.GetFiles().data());
    }
}
BENCHMARK(BM_UpdateApkIndexRealSized)->Arg(200)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_UpdateApkIndexRealSizedLibzipOpen(benchmark::State& state) {
    auto entries = static_cast<int>(state.range(0));
    const std::string& path = RealSizedPackage(entries);
    for (auto _ : state) {
        size_t total = 0;
        zip_int64_t n = LibzipOpenWithNames(path, total);
        if (n != entries) state.SkipWithError("wrong entry count");
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_UpdateApkIndexRealSizedLibzipOpen)->Arg(200)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The floor the index stands on: one small read near every entry's local header, on one
// thread, and nothing else (no directory, no names). The index must look at every local
// header, so a time under this one comes only from reading with more threads.
void BM_UpdateApkIndexRealSizedHeaderReadsAlone(benchmark::State& state) {
    auto entries = static_cast<int>(state.range(0));
    const std::string& path = RealSizedPackage(entries);
    std::vector<int64_t> offsets;
    {
        KarvoSDK::Android::APKFileSystem apk(path, "bundles");
        for (std::string_view name : apk.GetFiles())
            offsets.push_back(std::max<int64_t>(0, apk.Locate(name).start - 30));
    }
    if (offsets.size() != static_cast<size_t>(entries)) state.SkipWithError("wrong entry count");
    for (auto _ : state) {
        engine::io::FileStream package(path, engine::io::FileMode::Open, engine::io::FileAccess::Read,
                                       engine::io::FileShare::Read, 0);
        uint8_t header[30];
        unsigned sum = 0;
        for (int64_t offset : offsets) {
            package.SetPosition(offset);
            sum += static_cast<unsigned>(package.Read(header, 0, sizeof header));
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_UpdateApkIndexRealSizedHeaderReadsAlone)->Arg(200)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
