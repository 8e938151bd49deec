#pragma once
// Loads one scene at a time out of bundles for the bundle loader, which owns it and ticks it.
// First the scene's bundle and the bundles it needs are loaded (progress 0 to 0.9), then the
// engine loads the scene (0.9 to 1), then completion is reported. Reports go to the owner's
// SceneLoadedCallBack.
//
// Each scene holds one reference on its bundles through a per-asset record of its own. The
// references of earlier scenes are given back when a scene loaded in single mode finishes;
// additive loads only add to the list of records to give back.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneManager.h"
#include "res/facade/BundleResConfig.h"
#include "res/facade/ResourceCallback.h"
#include "res/facade/ResourceLoader.h"
#include "res/records/ObjectBundleData.h"

namespace engine {
class Scene;
}

namespace com::tolva::plugin::res {

class BundleResourceLoader;

class SceneLoader {
public:
    enum class LoadState : int {
        Idle = 0,
        LoadBundles = 1,
        TickLoadBundlesProgress = 2,
        LoadScene = 3,
        TickLoadSceneProgress = 4
    };
    static constexpr float LOADING_PROGRESS_BUNDLE = 0.9f;
    static constexpr float LOADING_PROGRESS_SCENE = 0.1f;

    explicit SceneLoader(BundleResourceLoader* bundleResourceLoader);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Accepts a request when idle; refusals are logged and never reported. Nothing is loaded
    // before the next tick.
    void LoadSceneAsync(const ResConfigPtr& res, engine::LoadSceneMode mode);
    void Tick();

    LoadState CurrentState() const { return m_CurrLoadState; }
    const ObjectBundleDataPtr& CurrentSceneBundleData() const { return m_CurrSceneBundleData; }
    const std::vector<ObjectBundleDataPtr>& NeedDestorySceneBundleDatas() const {
        return m_NeedDestorySceneBundleDatas;
    }

private:
    void LoadSceneBundle();
    void TickSceneBundlesProgress();
    void LoadScene();
    void TickLoadSceneProgress();
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    BundleDataPtr LoadBundleAsync(const std::string& bundleName);
    // Checks one bundle of the bundle phase: true when it is in hand (a finished request's
    // bundle is taken, even when there is none); false when the step must end here.
    bool BundleReady(const BundleDataPtr& bundle, int ready, int all);
    void Report(ResourceCallback::LoadSceneState state, float progress, int errorCode);
    void ReportBundles(int ready, float p, int all);
    void LoadSceneErrorChangeStateToIdle(int errorCode);
    void Unsubscribe();

    BundleResourceLoader* m_BundleResourceLoader;
    LoadState m_CurrLoadState = LoadState::Idle;
    std::shared_ptr<BundleResConfig> m_CurrSceneBundleConfig;
    std::string m_CurrSceneName;
    engine::LoadSceneMode m_CurrSceneLoadSceneMode = engine::LoadSceneMode::Single;
    std::shared_ptr<engine::AsyncOperation> m_CurrSceneAsyncOperation;
    ObjectBundleDataPtr m_CurrSceneBundleData;
    std::vector<ObjectBundleDataPtr> m_NeedDestorySceneBundleDatas;

    engine::SceneManager* subscribedTo_ = nullptr;
    engine::Event<engine::Scene&, engine::LoadSceneMode>::Token subscription_ = 0;
};

}  // namespace com::tolva::plugin::res
