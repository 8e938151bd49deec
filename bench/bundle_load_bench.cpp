// Asynchronous load of a 64 MiB bundle out of a window of the package zip (index on the worker
// thread, then every asset's bytes taken out on the main thread), against reading the same
// window's bytes raw. The ratio of the two is the cost of the bundle layer over plain I/O.
// Two bundles: 64 assets of 1 MiB, and about 8 000 real-sized assets (1-64 KiB, 8 KiB on
// average), where the cost per asset shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AssetBundleCreateRequest.h"
#include "platform/engine/assets/AsyncBackend.h"
#include "platform/zip/ZipWriter.h"
#include "tests/support/TempDir.h"
#include "update/android/APKFileSystem.h"

namespace {

constexpr int kAssets = 64;
constexpr size_t kAssetSize = 1 << 20;
constexpr size_t kBundleBytes = kAssets * kAssetSize;

struct Package {
    testing_support::TempDir dir;
    std::string path = dir / "game.apk";
    // Assets of the sizes `next` gives until the bundle holds kBundleBytes.
    template <class NextSize>
    explicit Package(NextSize next) {
        engine::BundleWriter w("big");
        std::vector<uint8_t> bytes;
        for (size_t total = 0, i = 0; total < kBundleBytes; total += bytes.size(), ++i) {
            bytes.assign(std::min(next(), kBundleBytes - total), 0);
            for (size_t k = 0; k < bytes.size(); k += 4096) bytes[k] = uint8_t(i + k);
            w.Add("Assets/Big/" + std::to_string(i) + ".bytes", bytes);
        }
        engine::zip::ZipWriter zip(path);
        zip.AddBytes("assets/bundles/big", w.Finish(), engine::zip::ZipWriter::Method::Store);
        zip.Close();
    }
};

Package& LargeAssets() {
    static Package p([] { return kAssetSize; });
    return p;
}

Package& RealSizedAssets() {
    static std::mt19937 random(7);
    static std::exponential_distribution<double> sizes(1.0 / 7168.0);  // mostly small, 8 KiB on average
    static Package p([] { return size_t(std::min(65536.0, 1024.0 + sizes(random))); });
    return p;
}

void LoadEveryAsset(benchmark::State& state, const Package& p) {
    KarvoSDK::Android::APKFileSystem apk(p.path, "bundles");
    engine::EngineOptions o;
    o.clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng(o);
    engine::ScopedAsyncBackend backend(std::make_shared<engine::ThreadAsyncBackend>());
    for (auto _ : state) {
        auto req = engine::AssetBundle::LoadFromStreamAsync(std::shared_ptr<engine::io::Stream>(apk.OpenRead("big")));
        while (!req->isDone()) eng.Step();
        auto bundle = req->assetBundle();
        size_t bytes = 0;
        for (auto& name : bundle->GetAllAssetNames()) bytes += bundle->LoadAsset(name)->memorySize();
        if (bytes != kBundleBytes) state.SkipWithError("the assets do not hold the bundle's bytes");
        benchmark::DoNotOptimize(bytes);
        bundle->Unload(true);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBundleBytes));
}

void ReadTheWindow(benchmark::State& state, const Package& p) {
    KarvoSDK::Android::APKFileSystem apk(p.path, "bundles");
    std::vector<uint8_t> buffer(kAssetSize);
    for (auto _ : state) {
        auto stream = apk.OpenRead("big");
        int64_t total = 0;
        for (int n; (n = stream->Read(buffer)) > 0;) total += n;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBundleBytes));
}

void BM_BundleAsyncLoadFromPackageWindow(benchmark::State& state) { LoadEveryAsset(state, LargeAssets()); }
BENCHMARK(BM_BundleAsyncLoadFromPackageWindow)->Unit(benchmark::kMillisecond);

void BM_BundleRawReadOfTheSameWindow(benchmark::State& state) { ReadTheWindow(state, LargeAssets()); }
BENCHMARK(BM_BundleRawReadOfTheSameWindow)->Unit(benchmark::kMillisecond);

void BM_BundleRealSizedAsyncLoad(benchmark::State& state) { LoadEveryAsset(state, RealSizedAssets()); }
BENCHMARK(BM_BundleRealSizedAsyncLoad)->Unit(benchmark::kMillisecond);

void BM_BundleRealSizedRawRead(benchmark::State& state) { ReadTheWindow(state, RealSizedAssets()); }
BENCHMARK(BM_BundleRealSizedRawRead)->Unit(benchmark::kMillisecond);

}  // namespace
