#pragma once
// The loader the facade uses when bundles are on. It loads assets out of asset bundles,
// synchronously or as queued asynchronous requests, instantiates them when asked, reports
// finished requests through its callbacks and keeps the reference counts of the records in
// step with what it hands out. It owns the scene loader and the memory cleanup task.
//
// Asynchronous requests wait in three priority pipes (1 urgent, 0 default, -1 background),
// each served first-in first-out by its sequence keys. They move into flight in batches, and a
// new batch starts only when the previous one has finished: up to six urgent requests, or one
// default request, or (when no default request waits) one background request. A batch finishes
// in the tick in which its last bundle arrives: its assets are taken out synchronously,
// counted, instantiated if asked, and queued for their callbacks, which run at the end of each
// tick within 5 ms of real time, newest first. One tick in every 10 seconds does no queue work.
//
// Decisions of this implementation where the behaviour was open:
//   - a bundle whose load keeps giving nothing is asked for again at most kMaxBundleReloads
//     times; then it is registered without a bundle (as ForceAsyncEnd does) with an error line,
//     so the requests that need it fail and the next batch starts;
//   - a set request whose k-th asset is missing gives back the references of assets 1..k-1;
//   - an asynchronous instantiate request whose asset is not an object template (or whose
//     instantiation throws) gives back what it took and is dropped with an error line;
//   - the record of a path whose request failed is pooled only when nothing refers to it.
//
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

#include "res/cleanup/ICleanupTask.h"
#include "res/facade/BundleResConfig.h"
#include "res/facade/ResourceLoader.h"
#include "res/records/BundleData.h"
#include "res/records/ObjectBundleData.h"
#include "res/records/ResourceData.h"
#include "res/scene/SceneLoader.h"

namespace com::tolva::plugin::res {

class BundleResourceLoader : public ResourceLoader {
public:
    static constexpr int kMaxBundleReloads = 3;
    static constexpr int kUrgentBatch = 6;
    static constexpr double kCallbackBudget = 0.005;  // seconds of callbacks per tick

    // The initialised loader.
    static inline BundleResourceLoader* Instance = nullptr;

    BundleResourceLoader();
    ~BundleResourceLoader() override;

    void Init() override;
    void Release() override;
    void Tick(uint32_t uDeltaTimeMS) override;
    ObjectPtr LoadResource(const ResConfigPtr& rc) override;
    ObjectPtr InstantiateSceneObject(const ResConfigPtr& rc, bool isActive) override;
    void LoadSceneAsync(const ResConfigPtr& res, engine::LoadSceneMode mode) override;
    void StopLoading(int index) override;
    bool LoadingQueueReplace(int priority, uint64_t srcIndex, uint64_t destIndex) override;
    int InstantiateSceneObjectAsync(const ResConfigPtr& rc, bool isActive, int priority) override;
    int LoadResourceAsync(const ResConfigPtr& rc, int priority) override;
    int InstantiateSceneObjectAsync(const ResConfigArray& rcArray, bool isActive, int priority) override;
    int LoadResourceAsync(const ResConfigArray& rcArray, int priority) override;
    void DestroyResource(const ObjectPtr& obj) override;
    void DestorySceneObject(const ObjectPtr& obj) override;
    void MemClean() override;
    void ForceMemClean() override;
    void ForceAsyncEnd() override;

    // Starts an asynchronous load through the facade's bundle file access; null when none
    // could be started.
    std::shared_ptr<engine::AssetBundleCreateRequest> LoadBundleAsync(const std::string& bundleName);

    // The pipe a priority selects: -1, 0 or 1.
    int GetResourcePriority(int priority) const;

    // Inspection, for the debugger overlay and tests.
    SceneLoader& Scenes() const { return *m_SceneLoader; }
    ICleanupTask& Cleanup() const { return *m_CleanupTask; }
    size_t WaitingCount(int pipe) const;
    size_t InFlightCount() const { return m_AsyncResourceDataList.size(); }
    size_t LoadingBundleCount() const { return m_vBundleAsyncDataDic.size(); }
    size_t CallbackQueueLength() const { return m_LoadedResourceDataList.size(); }
    ObjectBundleDataPtr KeyBundleData(const std::string& path) const;
    // The sequence key of the waiting request with this index, 0 when it does not wait.
    uint64_t SequenceKeyOf(int index) const;

    float SampTime = -1;
    float InvTime = 10;
    double ResourceAsyncTime = 0;

private:
    struct Pipe {
        explicit Pipe(std::pmr::memory_resource* memory) : waiting(memory) {}
        uint64_t lastKey = 0;
        std::pmr::map<uint64_t, ResourceDataPtr> waiting;  // ascending by sequence key
    };

    Pipe* FindPipe(int pipe);
    uint64_t GenerateIndex(int pipe);
    int NewRequest(const ResConfigPtr* rc, const ResConfigArray* rcArray, bool isInstantiate, bool isActive,
                   int priority);
    bool Issued(int index) const;

    // Tick steps.
    void ApplyStops();
    bool FinishBatchInFlight();
    void MoveIntoFlight(int pipe, int count);
    void InstantiateWaiting();
    bool InstantiateRequest(const ResourceDataPtr& rd);
    void RunCallbacks();

    // Bundles.
    bool Internal_LoadResourceAsync(const std::shared_ptr<IResConfig>& config, ObjectBundleDataPtr& record);
    BundleDataPtr LoadBundlesForObjectAsync(const BundleResConfig* config, const ObjectBundleDataPtr& record);
    BundleDataPtr LoadBundlesForObject(const BundleResConfig* config, const ObjectBundleDataPtr& record);
    BundleDataPtr LoadBundleAsync(const BundleResConfig& config, size_t i);
    BundleDataPtr LoadBundle(const BundleResConfig& config, size_t i);
    BundleDataPtr FindLoading(const std::string& bundleName) const;
    // Asks again for a batch bundle that gave nothing; false once it has been given up.
    bool RequestAgain(const BundleDataPtr& bundle);

    // Completion.
    void CompleteBatch();
    void CountReference(const ObjectPtr& asset, const ObjectBundleDataPtr& record);
    void GiveUpPath(const std::string& path, ObjectBundleDataPtr record);
    void Drop(const ResourceDataPtr& rd);

    bool m_bInited = false;
    std::unique_ptr<SceneLoader> m_SceneLoader;
    std::unique_ptr<ICleanupTask> m_CleanupTask;
    std::unordered_map<std::string, ObjectBundleDataPtr> m_vKeyBundleDataDic;
    std::vector<BundleDataPtr> m_vBundleAsyncDataDic;  // bundles of the batch in flight, in start order
    std::vector<ResourceDataPtr> m_AsyncResourceDataList;
    std::vector<int32_t> m_ResouceDic;                    // every index issued since Init, ascending
    std::pmr::unsynchronized_pool_resource m_PipeMemory;  // recycles the pipes' nodes
    std::map<int, Pipe> m_MultiPipeLoadResourceDic;
    std::vector<ResourceDataPtr> m_InstantiateSceneAsyncResourceList;
    std::vector<ResourceDataPtr> m_LoadedResourceDataList;
    std::vector<int> m_StopResourceSet;
};

}  // namespace com::tolva::plugin::res
