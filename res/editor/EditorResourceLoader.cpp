// The loader without bundles: life cycle, requests, the tick and the synchronous paths
// (scenes: EditorResourceLoaderScenes.cpp).
#include "res/editor/EditorResourceLoader.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/ObjectTemplate.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/text/Format.h"
#include "res/facade/ReplaceSequenceKey.h"
#include "res/facade/ResLog.h"
#include "res/records/ResourceUtils.h"

namespace com::tolva::plugin::res {

namespace {

// The pipes Init creates, in the order Tick loads them. Requests with the Async priority are filed
// under Def by NewRequest.
constexpr int kPipes[] = {ResourcePriority_Async, ResourcePriority_Def, ResourcePriority_Self};

engine::Application& App() { return engine::Engine::Current().application(); }

// Activates an instance; what the activation throws (a component's OnEnable) is logged.
void Activate(const ObjectPtr& obj) {
    // The cast gives null for an empty pointer as well as for a plain asset, so both are passed
    // over.
    auto* so = dynamic_cast<engine::SceneObject*>(obj.get());
    if (!so) return;
    try {
        so->SetActive(true);
    } catch (const std::exception& e) {
        // Swallowing the exception here lets RunCallbacks go on to deliver the object and remove
        // the request.
        ResLog::Error(e.what());
    }
}

}  // namespace

// Clears what the last request left, so a pooled entry keeps no object or configuration alive.
// Valid stays false until InstantiateResourceData hands the entry out again, which is how a second
// recycling is noticed.
void EditorResourceLoader::ResourceData::Reset() {
    resObject.reset();
    resObjectArray.clear();
    remove = false;
    config.reset();
    configArray.clear();
    isSet = false;
    isInstantiate = false;
    isActive = false;
    index = -1;
    Valid = false;
}

EditorResourceLoader::EditorResourceLoader(std::shared_ptr<IEditorAssetSource> source)
    : isEditor(App().isEditor()), dataPath(App().dataPath()), m_Source(std::move(source)) {}

EditorResourceLoader::~EditorResourceLoader() { Unsubscribe(); }

// Must run before the first request, because NewRequest throws when it finds no pipe. Repeated
// calls change nothing.
void EditorResourceLoader::Init() {
    if (m_bInited) return;
    for (int pipe : kPipes) m_MultiPipe.try_emplace(pipe);
    m_bInited = true;
}

// Empties the pipes but keeps them, so new requests work without another Init. It may be called
// from inside a resource callback; RunCallbacks checks for that.
void EditorResourceLoader::Release() {
    for (auto& [key, pipe] : m_MultiPipe) {
        pipe.lastKey = 0;
        pipe.waiting.clear();
        pipe.loading.clear();
        pipe.instantiate.clear();
    }
    m_ResouceDic.clear();
    m_StopResourceSet.clear();
    m_LoadedResourceDataList.clear();
    m_RecycleResourceDataQueue.clear();
}

// ---- requests ----

EditorResourceLoader::Pipe* EditorResourceLoader::FindPipe(int pipe) {
    auto it = m_MultiPipe.find(pipe);
    return it == m_MultiPipe.end() ? nullptr : &it->second;
}

size_t EditorResourceLoader::WaitingCount(int pipe) const {
    auto it = m_MultiPipe.find(pipe);
    return it == m_MultiPipe.end() ? 0 : it->second.waiting.size();
}

// Takes a recycled entry if there is one and allocates otherwise. Entries in the recycle queue
// have been through Reset, so only Valid has to be set here.
EditorResourceLoader::ResourceDataPtr EditorResourceLoader::InstantiateResourceData() {
    ResourceDataPtr rd =
        m_RecycleResourceDataQueue.empty() ? std::make_shared<ResourceData>() : m_RecycleResourceDataQueue.pop();
    rd->Valid = true;
    return rd;
}

// Shared by the four asynchronous entry points; exactly one of rc and rcArray is given. It only
// queues the request and returns its index, which the callback later receives. A null
// configuration throws before an index is used up. An empty set is accepted and ends in a callback
// with an empty array.
int EditorResourceLoader::NewRequest(const ResConfigPtr* rc, const ResConfigArray* rcArray, bool isInstantiate,
                                     bool isActive, int priority) {
    if (rc && !*rc) throw std::invalid_argument("EditorResourceLoader: a request without a configuration");
    if (rcArray && std::any_of(rcArray->begin(), rcArray->end(), [](const ResConfigPtr& c) { return !c; }))
        throw std::invalid_argument("EditorResourceLoader: a set request with an empty configuration");
    int32_t index;
    try {
        index = ResourceUtils::GetCounter();
    } catch (const std::overflow_error& e) {
        ResLog::Error(e.what());  // the counter has run out: every further request is refused
        return -1;
    }
    // The index is taken before the priority is checked: a refused priority still uses one up.
    const int pipeKey = priority == ResourcePriority_Async ? ResourcePriority_Def : priority;
    Pipe* pipe = FindPipe(pipeKey);
    if (!pipe) throw std::runtime_error(engine::text::Format("{0}资源加载优先级错误！！！", priority));

    ResourceDataPtr rd = InstantiateResourceData();
    // Registers the index for StopLoading, which ignores indexes not found here.
    // RecycleResourceData removes the entry.
    m_ResouceDic[index] = rd;
    if (rc) {
        rd->config = *rc;
    } else {
        rd->isSet = true;
        rd->configArray = *rcArray;
    }
    rd->isInstantiate = isInstantiate;
    // A plain load never activates anything, whatever the caller passed.
    rd->isActive = isInstantiate && isActive;
    rd->index = index;
    // Keys count up from 1 within each pipe. The loop skips keys already in use: if lastKey is 4
    // and key 5 is occupied, the request gets 6. Without it, emplace would leave the request out
    // of the queue.
    uint64_t key = ++pipe->lastKey;
    while (pipe->waiting.count(key) != 0) key = ++pipe->lastKey;
    pipe->waiting.emplace(key, std::move(rd));
    return index;
}

int EditorResourceLoader::LoadResourceAsync(const ResConfigPtr& rc, int priority) {
    return NewRequest(&rc, nullptr, false, false, priority);
}

int EditorResourceLoader::InstantiateSceneObjectAsync(const ResConfigPtr& rc, bool isActive, int priority) {
    return NewRequest(&rc, nullptr, true, isActive, priority);
}

int EditorResourceLoader::LoadResourceAsync(const ResConfigArray& rcArray, int priority) {
    return NewRequest(nullptr, &rcArray, false, false, priority);
}

int EditorResourceLoader::InstantiateSceneObjectAsync(const ResConfigArray& rcArray, bool isActive, int priority) {
    return NewRequest(nullptr, &rcArray, true, isActive, priority);
}

// Only notes the index; ApplyStops acts on it in the next tick. Unknown or finished requests are
// ignored, and an index is noted once, since a second pass over it would find nothing and log an
// error.
void EditorResourceLoader::StopLoading(int index) {
    if (m_ResouceDic.count(index) == 0) return;
    if (std::find(m_StopResourceSet.begin(), m_StopResourceSet.end(), index) != m_StopResourceSet.end()) return;
    m_StopResourceSet.push_back(index);
}

// Maps Async to Def just as NewRequest does, so callers can pass the priority they used for the
// request. Returns false when the pipe does not exist.
bool EditorResourceLoader::LoadingQueueReplace(int priority, uint64_t srcIndex, uint64_t destIndex) {
    const int pipeKey = priority == ResourcePriority_Async ? ResourcePriority_Def : priority;
    Pipe* pipe = FindPipe(pipeKey);
    return pipe && ReplaceSequenceKey(pipe->waiting, pipeKey, srcIndex, destIndex);
}

// ---- recycling ----

void EditorResourceLoader::ReleaseObject(const ObjectPtr& obj) {
    if (!obj) return;
    // The type decides how the object is given up: instances are destroyed, anything else is
    // handed back to the asset source. A request being instantiated can hold both kinds.
    if (dynamic_cast<engine::SceneObject*>(obj.get()))
        engine::Object::Destroy(obj);
    else if (m_Source)
        m_Source->UnloadAsset(obj);
}

// Ends a request. Pass destroy as true for one that is dropped before delivery, and false after
// the callback, when the objects are left with the receiver.
void EditorResourceLoader::RecycleResourceData(const ResourceDataPtr& rd, bool destroy) {
    if (!rd) return;
    // Has to come before Reset, which sets the index to -1.
    m_ResouceDic.erase(rd->index);
    if (destroy) {
        ReleaseObject(rd->resObject);
        for (const ObjectPtr& obj : rd->resObjectArray) ReleaseObject(obj);
    }
    // An entry that is not Valid has already been recycled. Queuing it again could give the same
    // object to two requests.
    if (!rd->Valid) {
        rd->Reset();
        ResLog::Error("ResourceData Error!!");
        return;
    }
    rd->Reset();
    m_RecycleResourceDataQueue.push(rd);
}

// ---- the tick ----

void EditorResourceLoader::Tick(uint32_t /*uDeltaTimeMS*/) {
    // Stops are applied before loading, so a request stopped while waiting is never loaded. The
    // remaining steps follow a request's path, which lets one finish in a single tick: waiting,
    // loading, instantiate if asked for, the loaded list, then its callback.
    TickScene();
    ApplyStops();
    CurFrameScenePvwInstantiateNum = 0;
    for (int pipe : kPipes) LoadPipe(pipe);
    Route(ResourcePriority_Self);
    Route(ResourcePriority_Def);
    InstantiatePipe(ResourcePriority_Self);
    InstantiatePipe(ResourcePriority_Def);
    RunCallbacks();
}

// Removes the request with this index from the list and releases what it holds. It returns at the
// first match because an index belongs to one request. With fromEnd and three entries, the
// positions tried are 2, 1 and 0.
bool EditorResourceLoader::StopIn(std::vector<ResourceDataPtr>& list, int index, bool fromEnd) {
    for (size_t n = 0; n < list.size(); ++n) {
        const size_t i = fromEnd ? list.size() - 1 - n : n;
        if (list[i]->index != index) continue;
        // This copy keeps the request alive once the list has dropped its own pointer.
        ResourceDataPtr rd = list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        RecycleResourceData(rd, true);
        return true;
    }
    return false;
}

void EditorResourceLoader::ApplyStops() {
    // Searches from the latest stage back to the earliest; found ends the search for this index.
    for (int index : m_StopResourceSet) {
        bool found = StopIn(m_LoadedResourceDataList, index, true);
        for (auto& [key, pipe] : m_MultiPipe) {
            if (found) break;
            found = StopIn(pipe.instantiate, index, false);
        }
        for (auto& [key, pipe] : m_MultiPipe) {
            if (found) break;
            for (auto& rd : pipe.loading)
                if (rd->index == index) {
                    rd->remove = true;  // left where it is; dropped when it is next handled
                    found = true;
                    break;
                }
        }
        for (auto& [key, pipe] : m_MultiPipe) {
            if (found) break;
            auto& waiting = pipe.waiting;
            for (auto it = waiting.begin(); it != waiting.end(); ++it) {
                if (it->second->index != index) continue;
                // Copied before the erase, which destroys the map's pointer. The loop must then
                // break, because the iterator is no longer valid.
                ResourceDataPtr rd = it->second;
                waiting.erase(it);
                RecycleResourceData(rd, true);
                found = true;
                break;
            }
        }
        if (!found) ResLog::Error("RemoveResource {0} Not Find!!", index);
    }
    m_StopResourceSet.clear();
}

// Loads synchronously from the front of the waiting queue. Normally a limit applies per pipe, but
// a Def queue longer than ForceDefaultLoadCount is emptied completely in this tick.
void EditorResourceLoader::LoadPipe(int key) {
    Pipe* pipe = FindPipe(key);
    if (!pipe) return;
    if (key == ResourcePriority_Def && pipe->waiting.size() > static_cast<size_t>(ResDefine::ForceDefaultLoadCount)) {
        while (!pipe->waiting.empty()) {
            ResourceDataPtr rd = pipe->waiting.begin()->second;
            pipe->waiting.erase(pipe->waiting.begin());
            LoadRequest(*pipe, std::move(rd));
        }
        return;
    }
    // The test is made before each load, so a limit of 2 lets sizes 0, 1 and 2 pass and three
    // requests are loaded. Failed loads do not count, as they never enter the loading list.
    while (!pipe->waiting.empty() && pipe->loading.size() <= static_cast<size_t>(ResDefine::FrameSceneLoadCount)) {
        ResourceDataPtr rd = pipe->waiting.begin()->second;
        pipe->waiting.erase(pipe->waiting.begin());
        LoadRequest(*pipe, std::move(rd));
    }
}

// Loads everything the request needs and moves it to the loading list. On a failure the request is
// logged and recycled, and no callback is made for it.
void EditorResourceLoader::LoadRequest(Pipe& pipe, ResourceDataPtr rd) {
    if (rd->remove) {
        RecycleResourceData(rd, true);
        return;
    }
    std::string failed;
    if (!rd->isSet) {
        rd->resObject = LoadResource(rd->config);
        if (!rd->resObject) failed = rd->config->AssetPath;
    } else {
        // Objects are added in configuration order, so positions in both arrays match. The first
        // failure drops the whole set: if the second of three fails, the first is released and the
        // third is never loaded.
        for (const ResConfigPtr& c : rd->configArray) {
            ObjectPtr obj = LoadResource(c);
            if (!obj) {
                failed = c->AssetPath;
                break;
            }
            rd->resObjectArray.push_back(std::move(obj));
        }
    }
    if (!failed.empty()) {
        ResLog::Error("Load Resource Failed!! resPath = {0}", failed);
        RecycleResourceData(rd, true);
        return;
    }
    pipe.loading.push_back(std::move(rd));
}

// Splits the loaded requests: those wanting instances wait for InstantiatePipe, the others are
// ready for their callback.
void EditorResourceLoader::Route(int key) {
    Pipe* pipe = FindPipe(key);
    if (!pipe) return;
    for (ResourceDataPtr& rd : pipe->loading) {
        if (rd->isInstantiate)
            pipe->instantiate.push_back(std::move(rd));
        else
            m_LoadedResourceDataList.push_back(std::move(rd));
    }
    // The loop moved the pointers out, so only empty ones are left to discard.
    pipe->loading.clear();
}

void EditorResourceLoader::InstantiatePipe(int key) {
    Pipe* pipe = FindPipe(key);
    if (!pipe) return;
    // The list is taken out first, so component code that runs during instantiation and calls
    // Release cannot alter the vector being walked.
    std::vector<ResourceDataPtr> list = std::move(pipe->instantiate);
    pipe->instantiate.clear();
    for (ResourceDataPtr& rd : list) {
        if (!InstantiateRequest(rd)) {
            // Also cleans up a half-finished set: slots already replaced hold instances and are
            // destroyed, while the rest still hold assets and go back to the source.
            RecycleResourceData(rd, true);
            continue;
        }
        if (key == ResourcePriority_Def) ++CurFrameScenePvwInstantiateNum;
        m_LoadedResourceDataList.push_back(std::move(rd));
    }
}

// Replaces each asset in the request with an instance of it. Returns false at the first failure,
// leaving later slots untouched for the caller to release.
bool EditorResourceLoader::InstantiateRequest(const ResourceDataPtr& rd) {
    auto instantiate = [&](ObjectPtr& slot) {
        std::string failure;
        try {
            if (auto instance = engine::Resources::Instantiate(slot)) {
                slot = instance;  // the asset stays with the source
                return true;
            }
            failure = "not an object template";
        } catch (const std::exception& e) {
            // Turning the exception into a logged failure drops this request alone and lets the
            // others in the tick continue.
            failure = e.what();
        }
        ResLog::Error("Instantiate request {0} dropped, asset {1}: {2}", rd->index, slot ? slot->Name() : "null",
                      failure);
        return false;
    };
    if (!rd->isSet) return instantiate(rd->resObject);
    for (ObjectPtr& slot : rd->resObjectArray)
        if (!instantiate(slot)) return false;
    return true;
}

// Delivers finished requests from the end of the list, so entries A, B, C are called as C, B, A.
// Going backwards means that erasing an entry does not shift those still to be visited.
void EditorResourceLoader::RunCallbacks() {
    for (size_t i = m_LoadedResourceDataList.size(); i-- > 0;) {
        if (i >= m_LoadedResourceDataList.size()) break;  // a callback released the loader
        // Holds the request through its callback, even if the callback calls Release and empties
        // the list.
        ResourceDataPtr rd = m_LoadedResourceDataList[i];
        // Activation comes first, so the receiver gets objects that are already active. A single
        // request has an empty array and a set has no resObject, so just one of the two lines
        // below has an effect.
        if (rd->isActive) {
            if (!rd->isSet) Activate(rd->resObject);
            for (const ObjectPtr& obj : rd->resObjectArray) Activate(obj);
        }
        try {
            if (!rd->isSet)
                ResourceCallBack(rd->index, rd->resObject);
            else
                ResourceArrayCallBack(rd->index, rd->resObjectArray);
        } catch (const std::exception& e) {
            // After a throwing callback the request is still removed and recycled below, so it is
            // not called again in the next tick.
            ResLog::Error(std::string(e.what()) + " " + ResLog::StackText(e));
        }
        // The position is checked again because the callback may have cleared the list.
        if (i < m_LoadedResourceDataList.size() && m_LoadedResourceDataList[i] == rd)
            m_LoadedResourceDataList.erase(m_LoadedResourceDataList.begin() + static_cast<std::ptrdiff_t>(i));
        RecycleResourceData(rd, false);
    }
}

// ---- synchronous paths and releases ----

ObjectPtr EditorResourceLoader::LoadResource(const ResConfigPtr& rc) {
    // Without a configuration or a source the result is null, which LoadRequest treats as a failed
    // load.
    if (!rc || !m_Source) return nullptr;
    return m_Source->Load(rc->AssetPath, rc->LoadType);
}

// Does the whole job at once, with no request index and no callback. Returns null if the asset is
// missing or is not an object template.
ObjectPtr EditorResourceLoader::InstantiateSceneObject(const ResConfigPtr& rc, bool isActive) {
    ObjectPtr asset = LoadResource(rc);
    if (!dynamic_cast<engine::ObjectTemplate*>(asset.get())) return nullptr;
    auto instance = engine::Resources::Instantiate(asset);
    if (!instance) return nullptr;
    // Set in both cases, so the instance ends up in the requested state whatever state it was
    // created in.
    instance->SetActive(isActive);
    return instance;
}

// Only instances are destroyed; a null pointer or a plain asset is ignored.
void EditorResourceLoader::DestroyResource(const ObjectPtr& obj) {
    if (dynamic_cast<engine::SceneObject*>(obj.get())) engine::Object::Destroy(obj);
}

void EditorResourceLoader::DestorySceneObject(const ObjectPtr& obj) { DestroyResource(obj); }

}  // namespace com::tolva::plugin::res
