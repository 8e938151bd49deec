// Indexing a package of 50 000 stored entries: the package reader's central directory scan
// against libzip's zip_open reading every name. Report the ratio of the two times.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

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
        int err = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
        zip_int64_t n = zip_get_num_entries(z, 0);
        size_t total = 0;
        for (zip_int64_t i = 0; i < n; ++i) total += std::strlen(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
        zip_discard(z);
        if (n != kEntries) state.SkipWithError("wrong entry count");
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_UpdateApkIndex50000LibzipOpen)->Unit(benchmark::kMillisecond);

}  // namespace
