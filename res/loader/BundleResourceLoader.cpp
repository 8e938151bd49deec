// The queue side of the bundle loader: life cycle, the tick, making and stopping requests,
// moving them into flight, instantiation, callbacks, and the synchronous paths and releases.
#include "res/loader/BundleResourceLoader.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/Resources.h"
#include "res/cleanup/CleanupTask.h"
#include "res/facade/ReplaceSequenceKey.h"
#include "res/facade/ResLog.h"
#include "res/facade/ResourceManager.h"
#include "res/records/BundlePool.h"
#include "res/records/ResourceUtils.h"

namespace com::tolva::plugin::res {

namespace {

double RealTime() { return engine::Engine::Current().time().realtimeSinceStartup(); }

// The pipes that Init creates, in the order ApplyStops searches them. Tick serves them in a
// different order, Self first.
constexpr int kPipes[] = {ResourcePriority_Async, ResourcePriority_Def, ResourcePriority_Self};

}  // namespace

BundleResourceLoader::BundleResourceLoader() { m_AsyncResourceDataList.reserve(5); }

BundleResourceLoader::~BundleResourceLoader() {
    // Another loader may have taken Instance over in its own Init, so it is cleared only while it
    // still points here.
    if (Instance == this) Instance = nullptr;
}

// Prepares the helpers and the three pipes; a second call does nothing. Until the pipes exist
// GenerateIndex yields 0, so a valid request is refused with -1.
void BundleResourceLoader::Init() {
    if (m_bInited) return;
    m_SceneLoader = std::make_unique<SceneLoader>(this);
    if (ResourceManager::m_AssetBundleLoader) ResourceManager::m_AssetBundleLoader->Init();
    m_CleanupTask = std::make_unique<CleanupTask>();
    m_CleanupTask->SetResourceLoader(this);
    for (int pipe : kPipes) m_MultiPipeLoadResourceDic.try_emplace(pipe, &m_PipeMemory);
    Instance = this;
    m_bInited = true;
}

// Empties the queues, the lists and the pool without running callbacks. The pipes and the
// initialised flag stay, so requests can be made again without another Init.
void BundleResourceLoader::Release() {
    if (!m_bInited) return;
    for (auto& [key, pipe] : m_MultiPipeLoadResourceDic) {
        // Nothing is left waiting, so numbering can restart; the next key in this pipe is 1.
        pipe.lastKey = 0;
        pipe.waiting.clear();
    }
    // With the issued indices gone, StopLoading ignores those handed out before the release.
    m_ResouceDic.clear();
    m_AsyncResourceDataList.clear();
    m_InstantiateSceneAsyncResourceList.clear();
    m_LoadedResourceDataList.clear();
    m_StopResourceSet.clear();
    ForceAsyncEnd();
    ResourceData::ClearPool();
    m_CleanupTask->Release();
    BundlePool::Release();
}

// Carries requests one way through their stages: stops, the batch in flight, the next batch,
// instantiation, callbacks. Stops come before new batches so that a stopped request that is still
// waiting does not start loading.
void BundleResourceLoader::Tick(uint32_t uDeltaTimeMS) {
    m_CleanupTask->TickCleanup(uDeltaTimeMS);
    m_SceneLoader->Tick();

    const auto now = static_cast<float>(RealTime());
    // Cleanup and scene loading have already run above, so they go on even in the tick that skips
    // the queues.
    if (now - SampTime >= InvTime) {
        SampTime = now;  // once every 10 s one tick does no queue work
        return;
    }

    ApplyStops();
    const bool asyncDone = FinishBatchInFlight();
    if (asyncDone && WaitingCount(ResourcePriority_Self) > 0) MoveIntoFlight(ResourcePriority_Self, kUrgentBatch);
    // The flag is still true after an urgent batch has started, but MoveIntoFlight refuses while
    // anything is in flight. With eight Self requests and one Def waiting, six Self go now, two in
    // the next batch, and Def after them. If the urgent batch left nothing in flight, a Def or
    // Async request can start in this same tick.
    if (asyncDone) {
        if (WaitingCount(ResourcePriority_Def) > 0)
            MoveIntoFlight(ResourcePriority_Def, 1);
        else if (WaitingCount(ResourcePriority_Async) > 0)
            MoveIntoFlight(ResourcePriority_Async, 1);
    }
    InstantiateWaiting();
    RunCallbacks();
}

void BundleResourceLoader::LoadSceneAsync(const ResConfigPtr& res, engine::LoadSceneMode mode) {
    m_SceneLoader->LoadSceneAsync(res, mode);
}

// ---- pipes and requests ----

BundleResourceLoader::Pipe* BundleResourceLoader::FindPipe(int pipe) {
    auto it = m_MultiPipeLoadResourceDic.find(pipe);
    return it == m_MultiPipeLoadResourceDic.end() ? nullptr : &it->second;
}

size_t BundleResourceLoader::WaitingCount(int pipe) const {
    auto it = m_MultiPipeLoadResourceDic.find(pipe);
    return it == m_MultiPipeLoadResourceDic.end() ? 0 : it->second.waiting.size();
}

// Maps a caller's value to an existing pipe: 1 stays 1, while 2 and -2 both become -1.
int BundleResourceLoader::GetResourcePriority(int priority) const {
    if (priority >= ResourcePriority_Async && priority <= ResourcePriority_Self &&
        m_MultiPipeLoadResourceDic.count(priority) != 0)
        return priority;
    return ResourcePriority_Async;
}

// The counter is raised before it is returned, so real keys begin at 1 and 0 can stand for a
// missing pipe.
uint64_t BundleResourceLoader::GenerateIndex(int pipe) {
    Pipe* p = FindPipe(pipe);
    return p ? ++p->lastKey : 0;
}

// Searches the waiting requests of every pipe. The result is 0 when the index is not waiting,
// whether it has moved on or was never issued.
uint64_t BundleResourceLoader::SequenceKeyOf(int index) const {
    for (auto& [key, pipe] : m_MultiPipeLoadResourceDic)
        for (auto& [sequence, rd] : pipe.waiting)
            if (rd->index == index) return sequence;
    return 0;
}

bool BundleResourceLoader::Issued(int index) const {
    // The binary search needs a sorted list, so NewRequest must keep appending indices in rising
    // order.
    return std::binary_search(m_ResouceDic.begin(), m_ResouceDic.end(), index);
}

// Exactly one of rc and rcArray is given. Arguments are checked before a key or an index is drawn,
// so a bad set throws without leaving a half-made request. The index identifies the request to its
// caller, while the key only decides its place in the pipe.
int BundleResourceLoader::NewRequest(const ResConfigPtr* rc, const ResConfigArray* rcArray, bool isInstantiate,
                                     bool isActive, int priority) {
    if (rc && !*rc) throw std::invalid_argument("BundleResourceLoader: a request without a configuration");
    if (rcArray)
        for (size_t i = 0; i < rcArray->size(); ++i)
            if (!std::dynamic_pointer_cast<BundleResConfig>((*rcArray)[i]))
                throw std::invalid_argument("BundleResourceLoader: element " + std::to_string(i) +
                                            " of a set request is not a bundle configuration");

    const int pipeKey = GetResourcePriority(priority);
    uint64_t key = GenerateIndex(pipeKey);
    if (key == 0) return -1;
    int32_t index;
    try {
        index = ResourceUtils::GetCounter();
    } catch (const std::overflow_error& e) {
        // The counter has run out: every further request is refused.
        ResLog::Error(e.what());
        return -1;
    }

    ResourceDataPtr rd = ResourceData::InstantiateResourceData();
    m_ResouceDic.push_back(index);
    if (rc) {
        rd->config = *rc;
    } else {
        // The loop above has proved each element's type with a dynamic cast, so a static cast is
        // enough here.
        rd->isSet = true;
        for (const ResConfigPtr& c : *rcArray) rd->configArray.push_back(std::static_pointer_cast<BundleResConfig>(c));
        rd->assetArray.assign(rcArray->size(), nullptr);
    }
    rd->isInstantiate = isInstantiate;
    // Activity only concerns instances, so a plain load stores false whatever was passed.
    rd->isActive = isInstantiate && isActive;
    rd->index = index;

    // Keys already in use are stepped over, because emplace would keep the old entry and lose the
    // new request. If the counter gives 5 while 5 and 6 are taken, the request gets 7.
    Pipe& pipe = *FindPipe(pipeKey);
    while (pipe.waiting.count(key) != 0) key = GenerateIndex(pipeKey);
    pipe.waiting.emplace(key, std::move(rd));
    return index;
}

int BundleResourceLoader::LoadResourceAsync(const ResConfigPtr& rc, int priority) {
    return NewRequest(&rc, nullptr, false, false, priority);
}

int BundleResourceLoader::InstantiateSceneObjectAsync(const ResConfigPtr& rc, bool isActive, int priority) {
    return NewRequest(&rc, nullptr, true, isActive, priority);
}

int BundleResourceLoader::LoadResourceAsync(const ResConfigArray& rcArray, int priority) {
    return NewRequest(nullptr, &rcArray, false, false, priority);
}

int BundleResourceLoader::InstantiateSceneObjectAsync(const ResConfigArray& rcArray, bool isActive, int priority) {
    return NewRequest(nullptr, &rcArray, true, isActive, priority);
}

// Only notes the index; ApplyStops does the removal in the next tick that handles the queues.
// Indices never issued and repeats are ignored.
void BundleResourceLoader::StopLoading(int index) {
    if (!Issued(index)) return;
    if (std::find(m_StopResourceSet.begin(), m_StopResourceSet.end(), index) != m_StopResourceSet.end()) return;
    m_StopResourceSet.push_back(index);
}

bool BundleResourceLoader::LoadingQueueReplace(int priority, uint64_t srcIndex, uint64_t destIndex) {
    const int pipeKey = GetResourcePriority(priority);
    Pipe* pipe = FindPipe(pipeKey);
    return pipe && ReplaceSequenceKey(pipe->waiting, pipeKey, srcIndex, destIndex);
}

// Looks for each noted index among the finished requests first and then in the pipes, ending the
// search at the first match. A match is dropped before its callback can run.
void BundleResourceLoader::ApplyStops() {
    for (int index : m_StopResourceSet) {
        bool found = false;
        for (size_t i = m_LoadedResourceDataList.size(); i-- > 0;) {
            if (m_LoadedResourceDataList[i]->index != index) continue;
            // Copied before the erase, so the request stays alive until Drop has recycled it.
            ResourceDataPtr rd = m_LoadedResourceDataList[i];
            m_LoadedResourceDataList.erase(m_LoadedResourceDataList.begin() + static_cast<std::ptrdiff_t>(i));
            Drop(rd);
            found = true;
            break;
        }
        for (int pipeKey : kPipes) {
            if (found) break;
            Pipe* pipe = FindPipe(pipeKey);
            if (!pipe) continue;
            for (auto it = pipe->waiting.begin(); it != pipe->waiting.end(); ++it) {
                if (it->second->index != index) continue;
                ResourceDataPtr rd = it->second;
                pipe->waiting.erase(it);
                Drop(rd);
                found = true;
                break;
            }
        }
        if (!found) ResLog::Warn("RemoveResource {0} Not Find!!", index);
    }
    m_StopResourceSet.clear();
}

// Starts up to count requests from the front of one pipe, and only when nothing is in flight. The
// first failure drops that request and ends the batch. With a count of 6 and a failure at the
// third, two requests are in flight, the third is gone without a callback and the others wait for
// a later tick.
void BundleResourceLoader::MoveIntoFlight(int pipeKey, int count) {
    if (!m_AsyncResourceDataList.empty()) return;
    Pipe* pipe = FindPipe(pipeKey);
    if (!pipe) return;
    for (int n = 0; n < count && !pipe->waiting.empty(); ++n) {
        auto it = pipe->waiting.begin();
        ResourceDataPtr rd = it->second;
        if (!rd->isSet) {
            if (!Internal_LoadResourceAsync(rd->config, rd->obData)) {
                ResLog::Error("4Load Resource Failed!! resPath = {0}", rd->config->AssetPath);
                pipe->waiting.erase(it);
                Drop(rd);
                return;
            }
        } else {
            // Sized before loading, so that slot k holds the record for configuration k.
            rd->obDataArray.assign(rd->configArray.size(), nullptr);
            for (size_t k = 0; k < rd->configArray.size(); ++k) {
                if (Internal_LoadResourceAsync(rd->configArray[k], rd->obDataArray[k])) continue;
                ResLog::Error("3Load Resource Failed!! resPath = {0}", rd->configArray[k]->AssetPath);
                pipe->waiting.erase(it);
                Drop(rd);
                return;
            }
        }
        pipe->waiting.erase(it);
        rd->IncrRef();  // the flight reference keeps the request's bundles from being cleaned
        m_AsyncResourceDataList.push_back(std::move(rd));
    }
}

// ---- instantiation and callbacks ----

void BundleResourceLoader::InstantiateWaiting() {
    // Successful requests join the list that RunCallbacks serves later in the same tick. A failed
    // one is dropped without a callback, after InstantiateRequest has given back what it held.
    for (size_t i = 0; i < m_InstantiateSceneAsyncResourceList.size(); ++i) {
        ResourceDataPtr rd = m_InstantiateSceneAsyncResourceList[i];
        if (InstantiateRequest(rd))
            m_LoadedResourceDataList.push_back(std::move(rd));
        else
            Drop(rd);
    }
    m_InstantiateSceneAsyncResourceList.clear();
}

// Makes an instance of each asset in the request or keeps none of them. The two accessors let a
// single request run through the same loop as a set, as a set of one.
bool BundleResourceLoader::InstantiateRequest(const ResourceDataPtr& rd) {
    const size_t count = rd->isSet ? rd->assetArray.size() : 1;
    auto assetAt = [&](size_t k) -> const ObjectPtr& { return rd->isSet ? rd->assetArray[k] : rd->asset; };
    auto instanceAt = [&](size_t k) -> ObjectPtr& { return rd->isSet ? rd->sceneObjectArray[k] : rd->sceneObject; };
    if (rd->isSet) rd->sceneObjectArray.assign(count, nullptr);
    size_t made = 0;
    std::string failure;
    for (; made < count; ++made) {
        const ObjectPtr& asset = assetAt(made);
        std::shared_ptr<engine::SceneObject> instance;
        try {
            instance = engine::Resources::Instantiate(asset);
            if (!instance) failure = "not an object template";
        } catch (const std::exception& e) {
            failure = e.what();
        }
        ObjectBundleDataPtr record = BundlePool::GetObjectBundleDataByAsset(asset);
        if (instance && !record) {  // released by its owner before it could be instantiated
            engine::Object::Destroy(instance.get());
            failure = "the asset was released";
        }
        if (!failure.empty()) break;
        instance->SetActive(rd->isActive);
        // The count and the table entry belong together: DestorySceneObject finds the record
        // through the entry and then returns the reference.
        record->IncrRefSceneObject(instance, asset);
        BundlePool::AddObjectBundleDataSceneObj(instance, record);
        instanceAt(made) = instance;
    }
    if (failure.empty()) return true;

    const ObjectPtr& failed = assetAt(made);
    ResLog::Error("Instantiate request {0} dropped, asset {1}: {2}", rd->index, failed ? failed->Name() : "null",
                  failure);
    // Give back what the request took: destroying an instance returns its asset's reference.
    for (size_t k = 0; k < made; ++k) DestorySceneObject(instanceAt(k));
    // With four assets and a failure at the third, made is 2: instances 0 and 1 are destroyed
    // above, and assets 2 and 3 are released here. Releasing assets 0 and 1 as well would return
    // their references twice.
    for (size_t k = made; k < count; ++k) DestroyResource(assetAt(k));
    return false;
}

void BundleResourceLoader::RunCallbacks() {
    if (m_LoadedResourceDataList.size() >= 30) ResLog::Info("回调队列长度:{0}", m_LoadedResourceDataList.size());
    ResourceAsyncTime = RealTime();
    // Runs from the end of the list, so requests a, b, c are reported as c, b, a.
    for (size_t i = m_LoadedResourceDataList.size(); i-- > 0;) {
        if (i >= m_LoadedResourceDataList.size()) break;  // a callback released the loader
        // The budget is checked between callbacks, so a slow one finishes and the rest wait for a
        // later tick.
        if (RealTime() - ResourceAsyncTime >= kCallbackBudget) break;
        ResourceDataPtr rd = m_LoadedResourceDataList[i];
        // Removed before the callback runs, so a callback that throws or releases the loader
        // cannot lead to a second report.
        m_LoadedResourceDataList.erase(m_LoadedResourceDataList.begin() + static_cast<std::ptrdiff_t>(i));
        try {
            if (!rd->isSet)
                ResourceCallBack(rd->index, rd->sceneObject);
            else
                ResourceArrayCallBack(rd->index, rd->sceneObjectArray);
        } catch (const std::exception& e) {
            ResLog::Error(std::string(e.what()) + " " + ResLog::StackText(e));
        }
        // Also reached after a caught exception, so the request object is recycled either way.
        ResourceData::RecycleResourceData(rd);
    }
}

// ---- synchronous paths and releases ----

ObjectPtr BundleResourceLoader::LoadResource(const ResConfigPtr& rc) {
    if (!rc) return nullptr;
    const std::string& path = rc->AssetPath;
    // Loads of the same path share one record. A new record enters the map only once its bundles
    // have loaded.
    auto it = m_vKeyBundleDataDic.find(path);
    const bool isNew = it == m_vKeyBundleDataDic.end();
    ObjectBundleDataPtr record = isNew ? ResourceUtils::NewObjectBundleData() : it->second;
    if (isNew) record->SetKey(path);
    if (!LoadBundlesForObject(dynamic_cast<const BundleResConfig*>(rc.get()), record)) {
        GiveUpPath(path, std::move(record));
        return nullptr;
    }
    if (isNew) m_vKeyBundleDataDic.emplace(path, record);
    ObjectPtr asset = record->Load(path, rc->LoadType);
    if (!asset) {
        GiveUpPath(path, std::move(record));
        return nullptr;
    }
    // Each successful load adds to the asset's count, also when the record was already there, and
    // DestroyResource takes one reference back.
    CountReference(asset, record);
    return asset;
}

// LoadResource has already taken a reference for the asset. The failure paths give it back; on
// success the instance carries it until DestorySceneObject returns it.
ObjectPtr BundleResourceLoader::InstantiateSceneObject(const ResConfigPtr& rc, bool isActive) {
    ObjectPtr asset = LoadResource(rc);
    if (!asset) return nullptr;
    std::shared_ptr<engine::SceneObject> instance;
    try {
        instance = engine::Resources::Instantiate(asset);
    } catch (...) {
        // Returned before the exception travels on; otherwise the asset would stay counted with no
        // instance to release it.
        DestroyResource(asset);
        throw;
    }
    if (!instance) {
        DestroyResource(asset);
        return nullptr;
    }
    instance->SetActive(isActive);
    ObjectBundleDataPtr record = BundlePool::GetObjectBundleDataByAsset(asset);
    record->IncrRefSceneObject(instance, asset);
    BundlePool::AddObjectBundleDataSceneObj(instance, record);
    // Sets or overwrites the entry, so later loads of this path find the record the asset belongs
    // to.
    m_vKeyBundleDataDic[rc->AssetPath] = record;
    return instance;
}

// Gives back one reference to an asset. Null and objects unknown to the pool are ignored.
void BundleResourceLoader::DestroyResource(const ObjectPtr& obj) {
    if (!obj || !BundlePool::FindSceneObjBundleDataByAsset(obj)) return;
    ObjectBundleDataPtr record = BundlePool::GetObjectBundleDataByAsset(obj);
    // Read before the count is lowered, so 1 means this is the last reference. At 2 the pool entry
    // stays, because another holder still needs it to release the asset.
    if (record->RefCount() == 1) BundlePool::RemoveObjectBundleDataByAsset(obj);
    record->DestroyResource(obj);
    record->DecrRef();
}

// An instance has its own pool entry, which goes at once whatever the record's count is. A second
// call for the same instance therefore finds nothing and returns.
void BundleResourceLoader::DestorySceneObject(const ObjectPtr& obj) {
    if (!obj || !BundlePool::FindSceneObjBundleDataBySceneObj(obj)) return;
    ObjectBundleDataPtr record = BundlePool::GetObjectBundleDataBySceneObj(obj);
    // The local pointer keeps the record alive for the two calls that follow the removal.
    BundlePool::RemoveObjectBundleDataBySceneObj(obj);
    record->DestroySceneObject(obj);
    record->DecrRef();
}

void BundleResourceLoader::MemClean() { m_CleanupTask->Cleanup(); }

// Ends the asynchronous work first and then clears the pool directly, whereas MemClean goes
// through the cleanup task.
void BundleResourceLoader::ForceMemClean() {
    ForceAsyncEnd();
    BundlePool::ClearUnuseAsset();
}

// Only looks the path up; an unknown one gives null and no entry is made.
ObjectBundleDataPtr BundleResourceLoader::KeyBundleData(const std::string& path) const {
    auto it = m_vKeyBundleDataDic.find(path);
    return it == m_vKeyBundleDataDic.end() ? nullptr : it->second;
}

void BundleResourceLoader::Drop(const ResourceDataPtr& rd) { ResourceData::RecycleResourceData(rd); }

void BundleResourceLoader::GiveUpPath(const std::string& path, ObjectBundleDataPtr record) {
    const std::string key = path;  // `path` may belong to the record's request
    // The entry goes before the record is deleted, so the map never leads to a deleted record. For
    // a new path whose bundles failed there is no entry yet, and the erase does nothing.
    m_vKeyBundleDataDic.erase(key);
    ResourceUtils::DeleteObjectBundleData(record);
}

}  // namespace com::tolva::plugin::res
