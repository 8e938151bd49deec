// The scene step of the loader without bundles: one scene at a time, from the asset source
// (or, for a scene the engine knows by name, as it is), progress rising by at most one step
// per tick.
#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/assets/SceneAsset.h"
#include "platform/engine/assets/SceneLoadOperation.h"
#include "res/editor/EditorResourceLoader.h"
#include "res/facade/EditorResConfig.h"
#include "res/facade/ResLog.h"

namespace com::tolva::plugin::res {

using State = ResourceCallback::LoadSceneState;

void EditorResourceLoader::LoadSceneAsync(const ResConfigPtr& res, engine::LoadSceneMode mode) {
    const std::string path = res ? res->AssetPath : std::string();
    if (m_CurrLoadState != LoadState::Idle) {
        ResLog::Error("One scene is loading,scene name {0}", path);
        return;
    }
    if (path.empty()) {
        ResLog::Error("Failed to load sence ,scene name is null ");
        return;
    }
    m_CurrSceneName = path;
    m_CurrSceneLoadSceneMode = mode;
    m_CurrLoadState = LoadState::LoadScene;
}

void EditorResourceLoader::TickScene() {
    if (m_CurrLoadState == LoadState::LoadScene) {
        StartSceneLoad();
        return;
    }
    if (m_CurrLoadState != LoadState::TickLoadSceneProgress) return;
    if (m_CurrSceneAsyncOperation->isDone()) {
        // Done without the scene-loaded event: the engine could not build the scene.
        Unsubscribe();
        m_CurrSceneAsyncOperation.reset();
        m_CurrLoadState = LoadState::Idle;
        ResLog::Error("Failed to load sence ,scene {0} could not be built", m_CurrSceneName);
        ReportScene(m_CurrSceneName, State::Error, 0);
        return;
    }
    const float p = m_CurrSceneAsyncOperation->progress();
    if (p > m_CurrLoadSceneProgress) {
        m_CurrLoadSceneProgress = std::min(p, m_CurrLoadSceneProgress + LOADING_SCENE_PROGRESS_STEP);
        ReportScene(m_CurrSceneName, State::Progress, m_CurrLoadSceneProgress);
    }
}

void EditorResourceLoader::StartSceneLoad() {
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    Unsubscribe();
    subscribedTo_ = &scenes;
    subscription_ =
        scenes.sceneLoaded.AddListener([this](engine::Scene& scene, engine::LoadSceneMode) { OnSceneLoaded(scene); });
    // The scene comes from the asset source like every other asset; scenes the engine knows
    // by name (the first scene) load as they are.
    auto sceneConfig = std::make_shared<EditorResConfig>(m_CurrSceneName);
    sceneConfig->LoadType = engine::AssetKind::Scene;
    ObjectPtr asset = LoadResource(sceneConfig);
    if (auto* scene = dynamic_cast<engine::SceneAsset*>(asset.get())) {
        m_CurrSceneAsyncOperation = engine::SceneLoadOperation::Start(
            scenes, m_CurrSceneName, [description = scene->description()] { return description; },
            m_CurrSceneLoadSceneMode);
    } else if (scenes.FindSceneReader(m_CurrSceneName)) {
        m_CurrSceneAsyncOperation = scenes.LoadAsync(m_CurrSceneName, m_CurrSceneLoadSceneMode);
    } else {
        m_CurrSceneAsyncOperation.reset();
    }
    if (!m_CurrSceneAsyncOperation) {
        Unsubscribe();
        ResLog::Error("Failed to load sence ,m_CurrSceneAsyncOperation is null ");
        m_CurrLoadState = LoadState::Idle;
        ReportScene(m_CurrSceneName, State::Error, 0);
        return;
    }
    m_CurrLoadSceneProgress = 0;
    m_CurrLoadState = LoadState::TickLoadSceneProgress;
}

void EditorResourceLoader::OnSceneLoaded(engine::Scene& scene) {
    Unsubscribe();
    m_CurrSceneAsyncOperation.reset();
    m_CurrLoadState = LoadState::Idle;
    ReportScene(scene.name(), State::Finished, 1);
}

void EditorResourceLoader::ReportScene(const std::string& name, State state, float progress) {
    if (SceneLoadedCallBack) SceneLoadedCallBack(name, state, progress, 0);
}

void EditorResourceLoader::Unsubscribe() {
    if (!subscribedTo_) return;
    if (engine::Engine* engine = engine::Engine::TryCurrent(); engine && &engine->scenes() == subscribedTo_)
        subscribedTo_->sceneLoaded.RemoveListener(subscription_);
    subscribedTo_ = nullptr;
}

}  // namespace com::tolva::plugin::res
