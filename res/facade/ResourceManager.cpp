/*
 * Turns ids and paths into configurations and hands them to the one loader that Init makes. An id
 * overload maps the id to a path and calls the path overload, which asks for the configuration and
 * then calls the loader; a failed mapping ends the chain before the loader is reached. Results
 * return through the Default callbacks, which look up the request index in the callback tables and
 * remove the entry once it has run. Calls that need the loader throw until Init has run, except
 * Tick, which logs the error.
 */
#include "res/facade/ResourceManager.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "res/editor/EditorResourceLoader.h"
#include "res/facade/ResLog.h"
#include "res/loader/BundleResourceLoader.h"

namespace com::tolva::plugin::res {

namespace {

// A distinct type, so the facade has its own slot among the engine's services.
struct FacadeOfEngine {
    std::unique_ptr<ResourceManager> instance;
};
// Returns the slot itself by reference, so that Singleton can fill it and DestroySingleton can
// empty it.
std::unique_ptr<ResourceManager>& Instance() {
    return engine::EngineServices::OfCurrent().Get<FacadeOfEngine>().instance;
}

// Emplace leaves an existing entry alone, so the first callback for an index wins and a repeat
// yields false.
template <class Table, class Callback>
bool AddOnce(Table& table, int index, Callback&& callBack) {
    return table.emplace(index, std::forward<Callback>(callBack)).second;
}

// Runs the callback stored under the index, if there is one, and then removes it. The entry is
// still present during the call, so registering the same index in the same table from inside the
// callback has no effect.
template <class Table, class... Args>
void RunAndForget(Table& table, int index, const Args&... args) {
    auto it = table.find(index);
    if (it == table.end()) return;
    it->second(index, args...);
    // Erased by key, not through the iterator: the callback may have registered others, and a
    // rehash invalidates iterators.
    table.erase(index);
}

}  // namespace

ResourceManager& ResourceManager::Singleton() {
    auto& instance = Instance();
    if (!instance) instance = std::make_unique<ResourceManager>();
    return *instance;
}

void ResourceManager::DestroySingleton() { Instance().reset(); }

// Picks the loader, connects its callbacks to this object and starts it. The lambdas hold a plain
// this, which works because the loader is owned by this object. A further call replaces the
// previous loader.
void ResourceManager::Init(bool useBundle) {
    m_UseBundle = useBundle;
    if (useBundle)
        m_ResourceLoader = std::make_unique<BundleResourceLoader>();
    else if (EditorLoaderFactory)
        m_ResourceLoader = EditorLoaderFactory();
    else
        m_ResourceLoader = std::make_unique<EditorResourceLoader>(m_EditorAssetSource);
    m_ResourceLoader->ResourceCallBack = [this](int index, const ObjectPtr& obj) {
        DefaultResourceCallBack(index, obj);
    };
    m_ResourceLoader->ResourceArrayCallBack = [this](int index, const std::vector<ObjectPtr>& objs) {
        DefaultResourceArrayCallBack(index, objs);
    };
    m_ResourceLoader->SceneLoadedCallBack = [this](const std::string& name, ResourceCallback::LoadSceneState state,
                                                   float progress, int errorCode) {
        DefaultSceneLoadedCallBack(name, state, progress, errorCode);
    };
    // Runs last, so the loader already has its callbacks when it starts.
    m_ResourceLoader->Init();
}

// Passes at most one tick per rendered frame to the loader. If calls arrive in frames 7, 7 and 8,
// the first and third reach the loader, and the time given with the second is not added to a later
// tick.
void ResourceManager::Tick(uint32_t uDeltaTimeMS) {
    const auto frame = static_cast<int32_t>(engine::Engine::Current().time().renderedFrameCount());
    if (frame == renderedFrame) return;
    // Noted before the loader runs, so a tick that throws is not tried again in the same frame,
    // and a callback that calls Tick returns at once.
    renderedFrame = frame;
    try {
        // Loaded is called inside the try block, so ticking before Init logs an error in each
        // frame instead of throwing.
        Loaded().Tick(uDeltaTimeMS);
    } catch (const std::exception& e) {
        ResLog::Error(std::string("ResourceManager:Tick,Error : ") + e.what() + "\n" + ResLog::StackText(e));
    }
}

// The loader object itself stays in place, so Loaded keeps succeeding afterwards.
void ResourceManager::Release() { Loaded().Release(); }

void ResourceManager::ShowDebuger(bool visible) {
    if (DebugerHandler) DebugerHandler(visible);
}

// Turns a missing Init into an exception with a clear message rather than a null dereference.
ResourceLoader& ResourceManager::Loaded() const {
    if (!m_ResourceLoader) throw std::logic_error("ResourceManager: Init has not been called; there is no loader");
    return *m_ResourceLoader;
}

// The four index tables are separate, so one index can have a callback in each. A repeat within
// this table is dropped without a log line.
void ResourceManager::RegisterCallBack(int index, DelegateResourceCallBack callBack) {
    AddOnce(m_vResourceCallBackDic, index, std::move(callBack));
}

void ResourceManager::RegisterDontDestroyCallBack(int index, DelegateResourceCallBack callBack) {
    AddOnce(m_vDontDestroyResourceCallBackDic, index, std::move(callBack));
}

void ResourceManager::RegisterArrayCallBack(int index, DelegateResourceArrayCallBack callBack) {
    AddOnce(m_vResourceArrayCallBackDic, index, std::move(callBack));
}

void ResourceManager::RegisterArrayDontDestroyCallBack(int index, DelegateResourceArrayCallBack callBack) {
    if (!AddOnce(m_vDontDestroyResourceArrayCallBackDic, index, std::move(callBack)))
        ResLog::Error("已经注册回调的索引不能再次注册！");
}

// Replaces the earlier callback. Passing an empty function removes it, and scene reports then end
// in a warning.
void ResourceManager::RegisterSceneLoadedCallBack(DelegateSceneLoadedCallback callBack) {
    m_vSceneLoadedCallback = std::move(callBack);
}

// An absent provider is a set-up mistake and throws; an empty result from a provider is an
// ordinary outcome that the callers turn into null or -1. The next three methods follow the same
// rule.
std::optional<std::string> ResourceManager::Path(int resID) const {
    if (!IdToPath) throw std::logic_error("ResourceManager: no IdToPath provider is installed");
    return IdToPath(resID);
}

std::optional<std::vector<std::string>> ResourceManager::Paths(const std::vector<int>& resIDArray) const {
    if (!IdToPathArray) throw std::logic_error("ResourceManager: no IdToPathArray provider is installed");
    return IdToPathArray(resIDArray);
}

ResConfigPtr ResourceManager::Config(const std::string& resPath) const {
    if (!GetResConfig) throw std::logic_error("ResourceManager: no GetResConfig provider is installed");
    return GetResConfig(resPath);
}

std::optional<ResConfigArray> ResourceManager::Configs(const std::vector<std::string>& resPathArray) const {
    if (!GetResConfigArray) throw std::logic_error("ResourceManager: no GetResConfigArray provider is installed");
    return GetResConfigArray(resPathArray);
}

ObjectPtr ResourceManager::LoadResource(int resID) {
    auto path = Path(resID);
    return path ? LoadResource(*path) : nullptr;
}

ObjectPtr ResourceManager::LoadResource(const std::string& resPath) {
    ResConfigPtr rc = Config(resPath);
    return rc ? Loaded().LoadResource(rc) : nullptr;
}

ObjectPtr ResourceManager::InstantiateSceneObject(int resID, bool isActive) {
    auto path = Path(resID);
    return path ? InstantiateSceneObject(*path, isActive) : nullptr;
}

ObjectPtr ResourceManager::InstantiateSceneObject(const std::string& resPath, bool isActive) {
    ResConfigPtr rc = Config(resPath);
    return rc ? Loaded().InstantiateSceneObject(rc, isActive) : nullptr;
}

// There is no return value to carry a failure, so an id without a path ends here and the scene
// callback is not run.
void ResourceManager::LoadSceneAsync(int resID, engine::LoadSceneMode mode) {
    if (auto path = Path(resID)) LoadSceneAsync(*path, mode);
}

void ResourceManager::LoadSceneAsync(const std::string& resPath, engine::LoadSceneMode mode) {
    if (ResConfigPtr rc = Config(resPath)) Loaded().LoadSceneAsync(rc, mode);
}

int ResourceManager::LoadResourceAsync(int resID, int priority) {
    auto path = Path(resID);
    return path ? LoadResourceAsync(*path, priority) : -1;
}

int ResourceManager::LoadResourceAsync(const std::string& resPath, int priority) {
    ResConfigPtr rc = Config(resPath);
    return rc ? Loaded().LoadResourceAsync(rc, priority) : -1;
}

int ResourceManager::LoadResourceAsync(const std::string& resPath, LoadAssetType loadType, int priority) {
    ResConfigPtr rc = Config(resPath);
    if (!rc) return -1;
    // Set on the configuration object itself, so other holders of the same pointer see the new
    // type too.
    rc->LoadType = loadType;
    return Loaded().LoadResourceAsync(rc, priority);
}

int ResourceManager::InstantiateSceneObjectAsync(int resID, bool isActive, int priority) {
    auto path = Path(resID);
    return path ? InstantiateSceneObjectAsync(*path, isActive, priority) : -1;
}

int ResourceManager::InstantiateSceneObjectAsync(const std::string& resPath, bool isActive, int priority) {
    ResConfigPtr rc = Config(resPath);
    return rc ? Loaded().InstantiateSceneObjectAsync(rc, isActive, priority) : -1;
}

int ResourceManager::LoadResourceAsync(const std::vector<int>& resIDArray, int priority) {
    auto paths = Paths(resIDArray);
    // Zero paths count as a failure, just like no result, and give -1.
    return paths && !paths->empty() ? LoadResourceAsync(*paths, priority) : -1;
}

int ResourceManager::InstantiateSceneObjectAsync(const std::vector<int>& resIDArray, bool isActive, int priority) {
    auto paths = Paths(resIDArray);
    return paths && !paths->empty() ? InstantiateSceneObjectAsync(*paths, isActive, priority) : -1;
}

int ResourceManager::LoadResourceAsync(const std::vector<std::string>& resPathArray, int priority) {
    auto configs = Configs(resPathArray);
    return configs ? Loaded().LoadResourceAsync(*configs, priority) : -1;
}

int ResourceManager::LoadResourceAsync(const std::vector<std::string>& resPathArray, LoadAssetType loadType,
                                       int priority) {
    auto configs = Configs(resPathArray);
    if (!configs) return -1;
    // Null elements are skipped here but stay in the array; the bundle loader rejects such a set
    // with std::invalid_argument.
    for (auto& rc : *configs)
        if (rc) rc->LoadType = loadType;
    return Loaded().LoadResourceAsync(*configs, priority);
}

int ResourceManager::InstantiateSceneObjectAsync(const std::vector<std::string>& resPathArray, bool isActive,
                                                 int priority) {
    auto configs = Configs(resPathArray);
    return configs ? Loaded().InstantiateSceneObjectAsync(*configs, isActive, priority) : -1;
}

void ResourceManager::DestroyResource(const ObjectPtr& asset) { Loaded().DestroyResource(asset); }

// A null array is ignored. Null elements are passed on, and the bundle loader ignores them.
void ResourceManager::DestroyResourceArray(const std::vector<ObjectPtr>* objArray) {
    if (!objArray) return;
    for (const ObjectPtr& obj : *objArray) Loaded().DestroyResource(obj);
}

void ResourceManager::DestorySceneObject(const ObjectPtr& obj) { Loaded().DestorySceneObject(obj); }

void ResourceManager::DestorySceneObjectArray(const std::vector<ObjectPtr>* objArray) {
    if (!objArray) return;
    for (const ObjectPtr& obj : *objArray) Loaded().DestorySceneObject(obj);
}

void ResourceManager::StopLoading(int index) { Loaded().StopLoading(index); }

bool ResourceManager::LoadingQueueReplace(int priority, uint64_t srcIndex, uint64_t destIndex) {
    return Loaded().LoadingQueueReplace(priority, srcIndex, destIndex);
}

// Only notifies the installed callback, if there is one; the loader is not involved.
void ResourceManager::OnMemClean() {
    if (MemCleanCallBack) MemCleanCallBack();
}

void ResourceManager::ForceMemClean() { Loaded().MemClean(); }

void ResourceManager::ForceAsyncEnd() { Loaded().ForceAsyncEnd(); }

// Serves the ordinary table first and then the don't-destroy table, so an index present in both
// runs both callbacks and leaves neither entry behind. A null object is logged if the ordinary
// table has the index, but it is still delivered.
void ResourceManager::DefaultResourceCallBack(int index, const ObjectPtr& obj) {
    if (m_vResourceCallBackDic.count(index) != 0) {
        if (!obj) engine::Engine::Current().log().Error("obj == null");
        RunAndForget(m_vResourceCallBackDic, index, obj);
    }
    RunAndForget(m_vDontDestroyResourceCallBackDic, index, obj);
}

void ResourceManager::DefaultResourceArrayCallBack(int index, const std::vector<ObjectPtr>& objArray) {
    RunAndForget(m_vResourceArrayCallBackDic, index, objArray);
    RunAndForget(m_vDontDestroyResourceArrayCallBackDic, index, objArray);
}

// Unlike an index callback, the scene callback stays registered after it runs, so one scene load
// can report several times.
void ResourceManager::DefaultSceneLoadedCallBack(const std::string& sceneName, ResourceCallback::LoadSceneState state,
                                                 float progress, int errorCode) {
    if (!m_vSceneLoadedCallback) {
        ResLog::Warn("no scene loaded callback");
        return;
    }
    m_vSceneLoadedCallback(sceneName, state, progress, errorCode);
}

}  // namespace com::tolva::plugin::res
