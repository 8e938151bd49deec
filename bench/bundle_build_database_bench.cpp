// Loading the bundle manifest of a large game: a 15 000-bundle "_build" (two dependencies and
// five assets each), read from the package folder through the host's storage, up to the first
// answer.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "tests/support/TempDir.h"
#include "update/manifest/BuildDatabase.h"
#include "update/sdk/MyFileSystem.h"

namespace {

// Writes a synthetic manifest into the package folder's StreamingAssets/bundles, then times
// building a BuildDatabase from it and asking for one asset's bundle. The Engine is set up with
// that folder before MyFileSystem is made, and the text is written once, outside the timed loop.
// Each pass constructs a new database, so no pass can reuse what an earlier object parsed.
void BM_BundleBuildDatabaseLoad15000(benchmark::State& state) {
    testing_support::TempDir dir;
    engine::EngineOptions o;
    o.profile.platform = engine::RuntimePlatform::LinuxPlayer;
    o.profile.packagePath = dir / "player";
    o.profile.persistentDataPath = dir / "data";
    engine::Engine eng(o);
    const std::string bundles = dir / "player/StreamingAssets/bundles";
    engine::io::Directory::CreateDirectory(bundles);
    std::string text;
    constexpr int kBundles = 15000;
    for (int i = 0; i < kBundles; ++i) {
        // Both dependency numbers wrap to stay within existing bundles: bundle 14999 gets bundle_0
        // and, from 104993 % 15000, bundle_14993.
        text += "bundle_" + std::to_string(i) + ":bundle_" + std::to_string((i + 1) % kBundles) + ",bundle_" +
                std::to_string((i * 7) % kBundles) + "\n";
        for (int a = 0; a < 5; ++a)
            text += " Assets/Game/Area" + std::to_string(i) + "/Asset" + std::to_string(a) + ".png\n";
        text += "\n";
    }
    engine::io::File::WriteAllText(bundles + "/_build", text);
    KarvoSDK::MyFileSystem fs;
    for (auto _ : state) {
        KarvoSDK::BuildDatabase db(fs);
        // The last asset of the last bundle, so a match needs the manifest's final entry.
        auto name = db.GetBundleName("Assets/Game/Area14999/Asset4.png");
        if (!name) state.SkipWithError("asset not found");
        benchmark::DoNotOptimize(name);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_BundleBuildDatabaseLoad15000)->Unit(benchmark::kMillisecond);

}  // namespace
