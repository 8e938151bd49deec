#pragma once
// The loader the facade uses when bundles are off. It serves requests (a path and a type, no
// bundle list) from a direct asset source - a content source folder in `corvane run --source`
// - keeps no reference counts and has no memory cleanup. Request indices come from the same
// counter as the bundle loader's, and results reach the facade through the same callbacks.
//
// Asynchronous requests wait in the pipes 1 (urgent) and 0 (default; priority -1 is served
// here too); any other priority throws, after the request index was taken. Each tick, in
// this order, with no time budget and no skipped ticks:
//   1. the scene step (one scene at a time; progress rises by at most 0.05 per tick);
//   2. stops asked for since the last tick;
//   3. loading: pipe 0 with more than 20 waiting requests loads all of them; otherwise each
//      pipe loads waiting requests while at most one loaded request of it is in hand, so a
//      pipe passes at most two on per tick; a path the source has not fails the request;
//   4. loaded requests go to instantiation (instantiate requests) or to the callbacks;
//   5. every instantiate request gets its instances;
//   6. every callback runs, newest first.
//
// Decisions of this implementation where the behaviour was open:
//   - an asynchronous instantiate request whose asset is not an object template (or whose
//     instantiation throws) is dropped with an error line, its objects given back;
//   - a scene path the source has not, and that the engine does not know either, is refused
//     as the engine refusing the load; a scene load that ends without the scene (it could not
//     be built) reports an error and frees the loader for the next scene;
//   - there are no persistent requests and no set of protected objects.
//
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneManager.h"
#include "res/editor/IEditorAssetSource.h"
#include "res/facade/ResourceLoader.h"
#include "res/records/RecycleQueue.h"

namespace engine {
class Scene;
}

namespace com::tolva::plugin::res {

class EditorResourceLoader : public ResourceLoader {
public:
    enum class LoadState : int { Idle = 0, LoadScene = 1, TickLoadSceneProgress = 2 };
    static constexpr float LOADING_SCENE_PROGRESS_STEP = 0.05f;

    // One asynchronous request, pooled by the loader.
    class ResourceData {
    public:
        ObjectPtr resObject;                    // the loaded asset, replaced by its instance for instantiate requests
        std::vector<ObjectPtr> resObjectArray;  // the same for a set request, element by element
        bool remove = false;                    // stopped while loaded in this tick
        ResConfigPtr config;
        ResConfigArray configArray;
        bool isSet = false;
        bool isInstantiate = false;
        bool isActive = false;
        int32_t index = -1;
        bool Valid = false;

        void Reset();
    };
    using ResourceDataPtr = std::shared_ptr<ResourceData>;

    // `source` null: no asset is ever available, so every request fails.
    explicit EditorResourceLoader(std::shared_ptr<IEditorAssetSource> source);
    ~EditorResourceLoader() override;

    // Whether the engine runs as an editor, and its data directory; read at construction.
    const bool isEditor;
    const std::string dataPath;

    void Init() override;
    void Release() override;
    void Tick(uint32_t uDeltaTimeMS) override;
    ObjectPtr LoadResource(const ResConfigPtr& rc) override;
    ObjectPtr InstantiateSceneObject(const ResConfigPtr& rc, bool isActive) override;
    void LoadSceneAsync(const ResConfigPtr& res, engine::LoadSceneMode mode) override;
    void StopLoading(int index) override;
    bool LoadingQueueReplace(int priority, uint64_t srcIndex, uint64_t destIndex) override;
    // Request index; throws std::runtime_error for a priority without a pipe.
    int InstantiateSceneObjectAsync(const ResConfigPtr& rc, bool isActive, int priority) override;
    int LoadResourceAsync(const ResConfigPtr& rc, int priority) override;
    int InstantiateSceneObjectAsync(const ResConfigArray& rcArray, bool isActive, int priority) override;
    int LoadResourceAsync(const ResConfigArray& rcArray, int priority) override;
    void DestroyResource(const ObjectPtr& obj) override;
    void DestorySceneObject(const ObjectPtr& obj) override;

    // Inspection, for tests.
    size_t WaitingCount(int pipe) const;
    size_t CallbackQueueLength() const { return m_LoadedResourceDataList.size(); }
    size_t PoolSize() const { return m_RecycleResourceDataQueue.size(); }
    LoadState CurrentState() const { return m_CurrLoadState; }
    int CurFrameScenePvwInstantiateNum = 0;  // instantiations of pipe 0 in the current tick

private:
    struct Pipe {
        uint64_t lastKey = 0;
        std::map<uint64_t, ResourceDataPtr> waiting;  // m_MultiPipeLoadResourceDic, ascending by key
        std::vector<ResourceDataPtr> loading;         // m_MultiPipeLoadingResourceDic
        std::vector<ResourceDataPtr> instantiate;     // m_MultiPipeInstantiateResourceDic
    };

    Pipe* FindPipe(int pipe);
    int NewRequest(const ResConfigPtr* rc, const ResConfigArray* rcArray, bool isInstantiate, bool isActive,
                   int priority);
    ResourceDataPtr InstantiateResourceData();
    void RecycleResourceData(const ResourceDataPtr& rd, bool destroy);
    void ReleaseObject(const ObjectPtr& obj);

    // Tick steps.
    void TickScene();
    void ApplyStops();
    bool StopIn(std::vector<ResourceDataPtr>& list, int index, bool fromEnd);
    void LoadPipe(int pipe);
    void LoadRequest(Pipe& pipe, ResourceDataPtr rd);
    void Route(int pipe);
    void InstantiatePipe(int pipe);
    bool InstantiateRequest(const ResourceDataPtr& rd);
    void RunCallbacks();

    // Scenes.
    void StartSceneLoad();
    void OnSceneLoaded(engine::Scene& scene);
    void ReportScene(const std::string& name, ResourceCallback::LoadSceneState state, float progress);
    void Unsubscribe();

    std::shared_ptr<IEditorAssetSource> m_Source;
    bool m_bInited = false;
    std::map<int, Pipe> m_MultiPipe;  // the last keys and the three lists of each pipe
    std::unordered_map<int32_t, ResourceDataPtr> m_ResouceDic;
    std::vector<int> m_StopResourceSet;
    std::vector<ResourceDataPtr> m_LoadedResourceDataList;
    RecycleQueue<ResourceDataPtr> m_RecycleResourceDataQueue;

    std::string m_CurrSceneName;
    engine::LoadSceneMode m_CurrSceneLoadSceneMode = engine::LoadSceneMode::Single;
    std::shared_ptr<engine::AsyncOperation> m_CurrSceneAsyncOperation;
    float m_CurrLoadSceneProgress = 0;
    LoadState m_CurrLoadState = LoadState::Idle;
    engine::SceneManager* subscribedTo_ = nullptr;
    engine::Event<engine::Scene&, engine::LoadSceneMode>::Token subscription_ = 0;
};

}  // namespace com::tolva::plugin::res
