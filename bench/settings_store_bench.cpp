// Settings store throughput: every SetInt is a durable write (one synced commit), so the
// write figures are the storage device's sync rate more than SQLite's speed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/engine/SettingsStore.h"

namespace {

// A settings file in a fresh temp folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string templ = (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) throw std::runtime_error("cannot create a temp folder under " + templ);
        dir_ = templ;
        store_ = std::make_unique<engine::SettingsStore>((dir_ / "settings.db").string());
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    engine::SettingsStore& operator*() { return *store_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::SettingsStore> store_;
};

void BM_SettingsSetIntGetInt(benchmark::State& state) {
    BenchStore store;
    int i = 0;
    for (auto _ : state) {
        (*store).SetInt("level", i);
        if ((*store).GetInt("level", -1) != i) state.SkipWithError("read back a different value");
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsSetIntGetInt)->UseRealTime();

void BM_SettingsGetInt(benchmark::State& state) {
    BenchStore store;
    for (int k = 0; k < 100; ++k) (*store).SetInt("key" + std::to_string(k), k);
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize((*store).GetInt(k == 0 ? "key0" : "key42", -1));
        k ^= 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsGetInt);

}  // namespace
