// The bundle loader's costs: one tick while 10 000 requests wait, urgent requests served per
// second with every bundle loaded, and heap allocations per request once the pools are warm
// (counted by the replacement operator new below, which only counts and forwards to malloc).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "log/BaseLogSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MemoryStats.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/ManualAsyncBackend.h"
#include "res/facade/BundleResConfig.h"
#include "res/facade/ResourceManager.h"
#include "res/files/IAssetBundlerLoader.h"
#include "res/loader/BundleResourceLoader.h"
#include "res/records/BundlePool.h"
#include "tests/support/TempDir.h"

namespace {

std::atomic<uint64_t> gAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The replacement pair allocates with malloc and frees with free; GCC 12 cannot see through the
// replacement and warns that free meets memory from operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace res = com::tolva::plugin::res;

class FolderAccess : public res::IAssetBundlerLoader {
public:
    explicit FolderAccess(std::string folder) : folder_(std::move(folder)) {}
    void Init() override {}
    std::shared_ptr<engine::AssetBundle> LoadBundle(const std::string& name) override {
        return engine::AssetBundle::LoadFromFile(folder_ + "/" + name);
    }
    std::shared_ptr<engine::AssetBundleCreateRequest> LoadBundleAsync(const std::string& name) override {
        return engine::AssetBundle::LoadFromFileAsync(folder_ + "/" + name);
    }

private:
    std::string folder_;
};

// An engine on a manual clock, the facade over one loaded bundle of `assets` text assets, and
// one cached configuration per asset (as the script-side manager's providers hand them out).
struct Rig {
    explicit Rig(int assets) : scope(manual) {
        com::Log::plugin::log::BaseLogSystem::OnOutput = nullptr;  // no log output in the loop
        engine::EngineOptions o;
        o.clock = clock;
        o.profile.persistentDataPath = dir / "data";
        eng = std::make_unique<engine::Engine>(o);
        eng->SetMemoryStats(std::make_shared<engine::TestMemoryStats>());
        engine::BundleWriter w("pack");
        for (int i = 0; i < assets; ++i) {
            paths.push_back("Assets/Bench/Item" + std::to_string(i) + ".txt");
            w.Add(paths.back(), std::vector<uint8_t>{'x'});
            configs.push_back(std::make_shared<res::BundleResConfig>(paths.back(), std::vector<std::string>{"pack"}));
        }
        w.WriteTo(dir / "pack");
        res::ResourceManager::DestroySingleton();
        res::ResourceManager::m_AssetBundleLoader = std::make_shared<FolderAccess>(dir.str());
        auto& f = facade();
        f.GetResConfig = [this](const std::string& path) -> res::ResConfigPtr {
            const size_t i = std::stoul(path.substr(path.rfind("Item") + 4));  // path -> its cached configuration
            return configs[i];
        };
        f.Init(true);
        for (auto& p : paths) f.DestroyResource(f.LoadResource(p));  // loads the bundle; every path has a record
    }
    ~Rig() {
        res::ResourceManager::Singleton().Release();
        res::ResourceManager::DestroySingleton();
        res::ResourceManager::m_AssetBundleLoader.reset();
        res::BundlePool::Reset();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::AssetBundle::ReleaseUnused();
        com::Log::plugin::log::BaseLogSystem::OnOutput =
            &com::Log::plugin::log::BaseLogSystem::LogSystemOutputDelegationFun;
    }
    res::ResourceManager& facade() { return res::ResourceManager::Singleton(); }
    res::BundleResourceLoader& loader() { return *res::BundleResourceLoader::Instance; }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::shared_ptr<engine::ManualAsyncBackend> manual = std::make_shared<engine::ManualAsyncBackend>();
    engine::ScopedAsyncBackend scope;
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    std::vector<std::string> paths;
    std::vector<res::ResConfigPtr> configs;
};

// One tick that completes one default request, starts the next and runs its callback, while
// 10 000 requests wait in the pipe.
void BM_TickWith10000Waiting(benchmark::State& state) {
    Rig rig(1);
    auto& f = rig.facade();
    int done = 0;
    auto request = [&] {
        const int index = f.LoadResourceAsync(rig.paths[0], res::ResourcePriority_Def);
        f.RegisterCallBack(index, [&](int, const res::ObjectPtr& obj) {
            ++done;
            f.DestroyResource(obj);
        });
    };
    for (int i = 0; i < 10000; ++i) request();
    for (auto _ : state) {
        rig.loader().Tick(16);
        request();  // keeps 10 000 waiting
    }
    state.counters["waiting"] = static_cast<double>(rig.loader().WaitingCount(0));
    benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_TickWith10000Waiting);

// Urgent requests with every bundle loaded: six per batch, one batch per tick.
void BM_UrgentRequestsPerSecond(benchmark::State& state) {
    Rig rig(64);
    auto& f = rig.facade();
    int64_t served = 0;
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < res::BundleResourceLoader::kUrgentBatch; ++i) {
            const int index = f.LoadResourceAsync(rig.paths[next++ % rig.paths.size()], res::ResourcePriority_Self);
            f.RegisterCallBack(index, [&](int, const res::ObjectPtr& obj) {
                ++served;
                f.DestroyResource(obj);
            });
        }
        rig.loader().Tick(16);  // into flight
        rig.loader().Tick(16);  // taken out, counted, reported
    }
    state.SetItemsProcessed(served);
}
BENCHMARK(BM_UrgentRequestsPerSecond);

// Heap allocations of one request (make, register, tick into flight, tick to its callback)
// once pools and tables have warmed up. Argument 0: the callback keeps the asset (it is in use
// already); 1: the callback releases it again, which logs the required info line
// "卸载资源:{0} {1} " each time (the line is built even with no output installed).
void BM_AllocationsPerRequest(benchmark::State& state) {
    Rig rig(8);
    auto& f = rig.facade();
    const bool release = state.range(0) != 0;
    for (auto& p : rig.paths) f.LoadResource(p);  // held: every asset is in use
    size_t next = 0;
    auto one = [&] {
        const int index = f.LoadResourceAsync(rig.paths[next++ % rig.paths.size()], res::ResourcePriority_Def);
        f.RegisterCallBack(index, [&f, release](int, const res::ObjectPtr& obj) {
            if (release) f.DestroyResource(obj);
        });
        rig.loader().Tick(16);
        rig.loader().Tick(16);
    };
    for (int i = 0; i < 2000; ++i) one();  // warm-up
    uint64_t requests = 0;
    const uint64_t before = gAllocations.load();
    for (auto _ : state) {
        one();
        ++requests;
    }
    const uint64_t allocations = gAllocations.load() - before;
    state.counters["allocs/request"] = requests ? static_cast<double>(allocations) / static_cast<double>(requests) : 0;
}
BENCHMARK(BM_AllocationsPerRequest)->Arg(0)->Arg(1);

}  // namespace
