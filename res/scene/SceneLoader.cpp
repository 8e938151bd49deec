/*
 * Loads one scene at a time as a state machine advanced by Tick: LoadSceneAsync only stores the
 * request, and later ticks ask for the bundles, wait for them, start the engine's scene load and
 * report progress. Success arrives through the engine's sceneLoaded event, not through a tick. The
 * scene's record holds a reference on each of its bundles until a later non-additive scene has
 * loaded. A failure after the request was accepted is reported through the callback and leads back
 * to Idle.
 */
#include "res/scene/SceneLoader.h"

#include "platform/engine/Engine.h"
#include "res/facade/ResLog.h"
#include "res/loader/BundleResourceLoader.h"
#include "res/records/BundlePool.h"
#include "res/records/ResourceUtils.h"

namespace com::tolva::plugin::res {

using State = ResourceCallback::LoadSceneState;

SceneLoader::SceneLoader(BundleResourceLoader* bundleResourceLoader) : m_BundleResourceLoader(bundleResourceLoader) {}

// The listener captures this, so it must not outlive the loader.
SceneLoader::~SceneLoader() { Unsubscribe(); }

void SceneLoader::LoadSceneAsync(const ResConfigPtr& res, engine::LoadSceneMode mode) {
    const std::string path = res ? res->AssetPath : std::string();
    // A request refused here or by the checks below is only logged: the callback is not called and
    // the state does not change.
    if (m_CurrLoadState != LoadState::Idle) {
        ResLog::Error("One scene is loading,scene name {0}", path);
        return;
    }
    if (path.empty()) {
        ResLog::Error("Failed to load sence ,scene name is null ");
        return;
    }
    auto config = std::dynamic_pointer_cast<BundleResConfig>(res);
    // At least one name is required, because LoadSceneBundle takes element 0 as the main bundle
    // and the rest as dependencies.
    if (!config || config->BundleNameArray.empty()) {
        ResLog::Error("Failed to load sence : {0} ", path);
        return;
    }
    m_CurrSceneBundleConfig = config;
    m_CurrSceneName = path;
    m_CurrSceneLoadSceneMode = mode;
    m_CurrLoadState = LoadState::LoadBundles;
}

void SceneLoader::Tick() {
    // Each call runs one step, and a new state takes effect on the next call. With all bundles
    // already loaded, the first tick collects them, the second passes the check, the third starts
    // the scene load and the fourth begins to watch it.
    switch (m_CurrLoadState) {
        case LoadState::Idle:
            break;
        case LoadState::LoadBundles:
            LoadSceneBundle();
            break;
        case LoadState::TickLoadBundlesProgress:
            TickSceneBundlesProgress();
            break;
        case LoadState::LoadScene:
            LoadScene();
            break;
        case LoadState::TickLoadSceneProgress:
            TickLoadSceneProgress();
            break;
    }
}

// The previous scene's references are not dropped here, since that scene stays loaded until the
// new one replaces it; OnSceneLoaded lowers them.
void SceneLoader::LoadSceneBundle() {
    // The previous scene's record goes on the release list once and stops being current, so
    // a bundle step that fails below cannot put it there a second time.
    if (m_CurrSceneBundleData) m_NeedDestorySceneBundleDatas.push_back(std::move(m_CurrSceneBundleData));
    m_CurrSceneBundleData.reset();

    ObjectBundleDataPtr record = ResourceUtils::NewObjectBundleData();
    record->SetKey(m_CurrSceneName);
    const auto& names = m_CurrSceneBundleConfig->BundleNameArray;
    for (size_t i = 1; i < names.size(); ++i) {
        BundleDataPtr bundle = LoadBundleAsync(names[i]);
        if (!bundle) {
            ResLog::Error("场景资源加载失败1 ！！{0} ", names[i]);
            // IncrRef has not run yet, so the record can be given up without lowering any bundle's
            // count.
            ResourceUtils::DeleteObjectBundleData(record);
            LoadSceneErrorChangeStateToIdle(1);
            return;
        }
        record->AddDepBundleData(names[i], bundle);
    }
    BundleDataPtr main = LoadBundleAsync(names[0]);
    if (!main) {
        ResLog::Error("场景资源加载失败2 ！！{0} ", names[0]);
        ResourceUtils::DeleteObjectBundleData(record);
        LoadSceneErrorChangeStateToIdle(1);
        return;
    }
    record->SetMainBundle(main);
    m_CurrSceneBundleData = record;
    // Taken once the list is complete, so the main bundle and every dependency get their reference
    // together and a cleanup during the wait cannot unload them.
    m_CurrSceneBundleData->IncrRef();
    m_CurrLoadState = LoadState::TickLoadBundlesProgress;
}

BundleDataPtr SceneLoader::LoadBundleAsync(const std::string& bundleName) {
    BundleDataPtr bundle = BundlePool::GetBundleData(bundleName);
    // A bundle that is loaded or already on its way is shared, not requested again.
    if (bundle && (bundle->Bundle() || bundle->BundleRequest())) return bundle;
    auto request = m_BundleResourceLoader->LoadBundleAsync(bundleName);
    if (!request) {
        ResLog::Error("Failed to LoadBundleAsync: {0}", bundleName);
        return nullptr;
    }
    // A known record with neither bundle nor request is filled again, not replaced, so asset
    // records that point to it see the new bundle too.
    if (!bundle) {
        bundle = ResourceUtils::InstantiateBundleData();
        BundlePool::AddBundleData(bundleName, bundle);
    }
    bundle->SetBundleName(bundleName);
    bundle->SetBundleRequest(std::move(request));
    return bundle;
}

bool SceneLoader::BundleReady(const BundleDataPtr& bundle, int ready, int all) {
    if (!bundle->BundleRequest() && !bundle->Bundle()) {
        ResLog::Error("Reload AssetBundle 重新请求资源, 等待资源释放");
        bundle->ReloadAsync();
        return false;
    }
    if (!bundle->Bundle()) {
        if (!bundle->BundleRequest()->isDone()) {
            ReportBundles(ready, bundle->BundleRequest()->progress(), all);
            return false;
        }
        bundle->SetBundle(bundle->BundleRequest()->assetBundle());  // may be none; the scene load then fails
    }
    return true;
}

void SceneLoader::TickSceneBundlesProgress() {
    if (!m_CurrSceneBundleData) {
        ResLog::Error("Failed to load scene ,SceneBundleData == null ");
        LoadSceneErrorChangeStateToIdle(2);
        return;
    }
    const auto& deps = m_CurrSceneBundleData->DependBundleList();
    const int depCount = static_cast<int>(deps.size());
    const int all = depCount + 1;
    int ready = 0;
    for (const BundleDataPtr& dep : deps) {
        // The first bundle that is not ready ends this tick, so progress counts only the finished
        // bundles before it, even if later ones have arrived.
        if (!BundleReady(dep, ready, all)) return;
        ++ready;
    }
    ReportBundles(depCount, 0, all);
    if (!BundleReady(m_CurrSceneBundleData->MainBundle(), depCount, all)) return;
    ReportBundles(all, 0, all);
    m_CurrLoadState = LoadState::LoadScene;
}

void SceneLoader::LoadScene() {
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    Unsubscribe();
    subscribedTo_ = &scenes;
    // Added before LoadAsync so that the event cannot come unheard; the early exits below remove
    // it again.
    subscription_ = scenes.sceneLoaded.AddListener(
        [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    // The engine refuses a scene that is neither known nor in a loaded bundle.
    if (!scenes.FindSceneReader(m_CurrSceneName)) {
        Unsubscribe();
        LoadSceneErrorChangeStateToIdle(3);
        return;
    }
    m_CurrSceneAsyncOperation = scenes.LoadAsync(m_CurrSceneName, m_CurrSceneLoadSceneMode);
    if (!m_CurrSceneAsyncOperation) {
        Unsubscribe();
        LoadSceneErrorChangeStateToIdle(3);
        return;
    }
    m_CurrLoadState = LoadState::TickLoadSceneProgress;
}

void SceneLoader::TickLoadSceneProgress() {
    // Finished without the scene-loaded event: the engine could not build the scene.
    if (m_CurrSceneAsyncOperation->isDone()) {
        Unsubscribe();
        m_CurrSceneAsyncOperation.reset();
        LoadSceneErrorChangeStateToIdle(3);
        return;
    }
    // Carries on from the full bundle share that was reported last: at an operation progress of
    // 0.5 the value is LOADING_PROGRESS_BUNDLE plus half of LOADING_PROGRESS_SCENE.
    Report(State::Progress, m_CurrSceneAsyncOperation->progress() * LOADING_PROGRESS_SCENE + LOADING_PROGRESS_BUNDLE,
           0);
}

void SceneLoader::OnSceneLoaded(engine::Scene& /*scene*/, engine::LoadSceneMode mode) {
    Unsubscribe();
    // An additive scene leaves the older ones loaded, so their records wait. If A is loaded, then
    // B additively, then C non-additively, the records of A and B are both lowered when C arrives.
    if (mode != engine::LoadSceneMode::Additive) {
        for (ObjectBundleDataPtr& record : m_NeedDestorySceneBundleDatas) record->DecrRef();
        m_NeedDestorySceneBundleDatas.clear();
    }
    m_CurrSceneAsyncOperation.reset();
    // Idle is set before the report, so the callback may start the next scene at once.
    m_CurrLoadState = LoadState::Idle;
    Report(State::Finished, 1, 0);
}

void SceneLoader::Report(State state, float progress, int errorCode) {
    if (m_BundleResourceLoader->SceneLoadedCallBack)
        m_BundleResourceLoader->SceneLoadedCallBack(m_CurrSceneName, state, progress, errorCode);
}

void SceneLoader::ReportBundles(int ready, float p, int all) {
    // With one bundle ready, the next at 0.5 and three in all, the sum is 1.5 and the report is
    // half of LOADING_PROGRESS_BUNDLE.
    const float sum = static_cast<float>(ready) + p;
    const float share = sum * LOADING_PROGRESS_BUNDLE;
    Report(State::Progress, share / static_cast<float>(all), 0);
}

// Code 1 stands for a bundle that could not be requested, 2 for a missing bundle record and 3 for
// a scene the engine did not load. After code 3 the record stays current with its references, and
// the next LoadSceneBundle moves it to the release list.
void SceneLoader::LoadSceneErrorChangeStateToIdle(int errorCode) {
    ResLog::Error("Failed to load scene : sceneName,{0}, errorCode {1}", m_CurrSceneName, errorCode);
    Report(State::Error, 1, errorCode);
    m_CurrLoadState = LoadState::Idle;
}

void SceneLoader::Unsubscribe() {
    if (!subscribedTo_) return;
    // The stored pointer is used only if it equals the current engine's scene manager; once that
    // engine is gone it may dangle, so until then it is merely compared.
    if (engine::Engine* engine = engine::Engine::TryCurrent(); engine && &engine->scenes() == subscribedTo_)
        subscribedTo_->sceneLoaded.RemoveListener(subscription_);
    subscribedTo_ = nullptr;
}

}  // namespace com::tolva::plugin::res
