// Asynchronous load of a 64 MiB bundle out of a window of the package zip (index on the worker
// thread, then every asset's bytes taken out on the main thread), against reading the same
// window's bytes raw. The ratio of the two is the cost of the bundle layer over plain I/O.
#include <benchmark/benchmark.h>

#include <memory>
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

struct Package {
    testing_support::TempDir dir;
    std::string path = dir / "game.apk";
    Package() {
        engine::BundleWriter w("big");
        std::vector<uint8_t> bytes(kAssetSize);
        for (int i = 0; i < kAssets; ++i) {
            for (size_t k = 0; k < bytes.size(); k += 4096) bytes[k] = uint8_t(i + k);
            w.Add("Assets/Big/" + std::to_string(i) + ".bytes", bytes);
        }
        engine::zip::ZipWriter zip(path);
        zip.AddBytes("assets/bundles/big", w.Finish(), engine::zip::ZipWriter::Method::Store);
        zip.Close();
    }
};

Package& SharedPackage() {
    static Package p;
    return p;
}

void BM_BundleAsyncLoadFromPackageWindow(benchmark::State& state) {
    Package& p = SharedPackage();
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
        benchmark::DoNotOptimize(bytes);
        bundle->Unload(true);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kAssets * int64_t(kAssetSize));
}
BENCHMARK(BM_BundleAsyncLoadFromPackageWindow)->Unit(benchmark::kMillisecond);

void BM_BundleRawReadOfTheSameWindow(benchmark::State& state) {
    Package& p = SharedPackage();
    KarvoSDK::Android::APKFileSystem apk(p.path, "bundles");
    std::vector<uint8_t> buffer(kAssetSize);
    for (auto _ : state) {
        auto stream = apk.OpenRead("big");
        int64_t total = 0;
        for (int n; (n = stream->Read(buffer)) > 0;) total += n;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kAssets * int64_t(kAssetSize));
}
BENCHMARK(BM_BundleRawReadOfTheSameWindow)->Unit(benchmark::kMillisecond);

}  // namespace
