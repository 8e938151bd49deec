/*
 * Owns the facilities of one running engine and drives them frame by frame. Run paces the frames
 * and calls Step, which updates the time values, integrates background work and input, then runs
 * fixed steps, starts, updates, routines, the GUI pass and drawing in that order. New components
 * wait in pending_ for a start phase, and dead ones stay in components_ until the frame ends. Code
 * elsewhere finds the engine through g_current, which scopes set and restore.
 */
#include "platform/engine/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Component.h"
#include "platform/engine/HeapPolicy.h"
#include "platform/engine/Input.h"
#include "platform/engine/MemoryStats.h"
#include "platform/engine/Permissions.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/assets/AsyncBackend.h"
#include "platform/engine/gui/Gui.h"
#include "platform/engine/render/FrameRenderer.h"
#include "platform/engine/ui/PointerEventSystem.h"
#include "platform/engine/web/WebBackend.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

// This engine becomes the current one before the facilities in the body are made, so code they run
// can already find it; the previous one is remembered for the destructor to put back.
Engine::Engine(EngineOptions options)
    : clock_(options.clock ? options.clock : std::make_shared<RealClock>()), time_(*clock_), routines_(time_, log_) {
    previous_ = g_current;
    g_current = this;
    HeapPolicy::KeepFreedMemoryForReuse();
    application_ = std::make_unique<Application>(options.profile);
    settingsPath_ = options.settingsPath;
    if (settingsPath_.empty() && !options.profile.persistentDataPath.empty())
        settingsPath_ = options.profile.persistentDataPath + "/settings.db";
    scenes_ = std::make_unique<SceneManager>();
    input_ = std::make_unique<Input>();
    random_ = std::make_unique<Random>();
    gui_ = std::make_unique<gui::Gui>();
    pointerEvents_ = std::make_unique<ui::PointerEventSystem>();
    memory_ = std::make_shared<SystemMemoryStats>();
    permissions_ = std::make_shared<DesktopPermissions>();
    time_.lastFrameReal_ = clock_->Now();
    // Lockstep needs a manual clock; with any other clock the option is ignored.
    lockstep_ = options.lockstep && dynamic_cast<ManualClock*>(clock_.get()) != nullptr;
    lockstepLimit_ = options.lockstepLimit;
    mainThread_.SetOrdered(lockstep_);
}

Engine::~Engine() {
    // Scenes go first so components tear down while every facility still exists.
    scenes_->UnloadAll();
    components_.clear();
    pending_.clear();
    {
        CurrentEngineScope self(*this);  // what the engine kept for others goes while it is current
        services_.Clear();
    }
    asyncBackend_.reset();  // its worker runs what is queued, then ends
    web_.reset();
    renderer_.reset();
    if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

CurrentEngineScope::CurrentEngineScope(Engine& engine) : previous_(g_current) { g_current = &engine; }
CurrentEngineScope::~CurrentEngineScope() { g_current = previous_; }

// An engine that has made its own backend keeps it; an installed one is looked up afresh on each
// call and not stored.
std::shared_ptr<AsyncBackend> Engine::asyncBackend() {
    if (asyncBackend_) return asyncBackend_;
    if (auto installed = AsyncBackend::Installed()) return installed;
    asyncBackend_ = std::make_shared<ThreadAsyncBackend>();
    return asyncBackend_;
}

SettingsStore& Engine::settings() {
    if (!settings_) {
        if (settingsPath_.empty()) throw std::runtime_error("settings store: no persistent data directory was given");
        settings_ = std::make_unique<SettingsStore>(settingsPath_);
    }
    return *settings_;
}

void Engine::SetMemoryStats(std::shared_ptr<MemoryStats> m) {
    if (m) memory_ = std::move(m);
}
void Engine::SetPermissions(std::shared_ptr<Permissions> p) {
    if (p) permissions_ = std::move(p);
}

web::WebBackend& Engine::web() {
    if (!web_) {
        web_ = web::MakeDefaultBackend(mainThread_);
        web_->SetNetSettings(netSettings_);
    }
    return *web_;
}

void Engine::SetWebBackend(std::shared_ptr<web::WebBackend> backend) {
    web_ = std::move(backend);
    if (web_) web_->SetNetSettings(netSettings_);
}

// Kept even when no backend exists yet, because web() and SetWebBackend hand the stored settings
// to whatever backend comes later.
void Engine::SetNetSettings(const web::NetSettings& settings) {
    if (web_) web_->SetNetSettings(settings);
    netSettings_ = settings;
}

void Engine::SetRenderer(std::shared_ptr<render::FrameRenderer> renderer) { renderer_ = std::move(renderer); }

void Engine::SetRendererFactory(std::function<std::shared_ptr<render::FrameRenderer>()> factory) {
    rendererFactory_ = std::move(factory);
}

void Engine::CaptureScreenshot(std::string path) { screenshots_.push_back(std::move(path)); }

// The factory makes a renderer only once a screenshot is asked for. The list is swapped out before
// saving, so each request is tried once and a failure is logged, not retried.
void Engine::Render() {
    if (!screenshots_.empty() && !renderer_ && rendererFactory_) renderer_ = rendererFactory_();
    if (renderer_) renderer_->RenderFrame();
    std::vector<std::string> paths;
    paths.swap(screenshots_);
    for (const std::string& path : paths) {
        std::string error = renderer_ ? renderer_->SavePng(path) : "this run draws nothing (no renderer is set)";
        if (!error.empty()) log_.Error("screenshot \"" + path + "\" was not saved: " + error);
    }
}

void Engine::LoadFirstScene() {
    if (scenes_->firstSceneName().empty()) throw std::runtime_error("no first scene is known");
    scenes_->Load(scenes_->firstSceneName());
}

void Engine::Track(const std::shared_ptr<Component>& c) { components_.push_back(c); }

// The flag keeps a component that is disabled and enabled again before the start phase from being
// queued twice.
void Engine::QueueFirstEnable(const std::shared_ptr<Component>& c) {
    if (c->pending_) return;
    c->pending_ = true;
    pending_.push_back(c);
}

template <class F>
void Engine::ForEachRunning(F&& f) {
    // Components added during the pass are not in it; they start in the next start phase.
    const size_t n = components_.size();
    // Going by index up to a fixed count stays valid when a callback adds components and the
    // vector reallocates; a range-for would not.
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i].get();
        if (c->Runs()) f(*c);
    }
}

void Engine::RunPendingStarts() {
    // Components added while this runs (a Start that adds a companion) start in the same phase.
    while (!pending_.empty()) {
        std::vector<std::shared_ptr<Component>> batch;
        batch.swap(pending_);
        // Cleared before any callback, so a component disabled during this batch can be queued
        // again when it is re-enabled.
        for (auto& c : batch) c->pending_ = false;
        for (auto& c : batch) {
            if (!c->IsAlive() || !c->IsActiveAndEnabled() || c->enableNotified_) continue;
            c->enableNotified_ = true;
            c->OnEnable();
        }
        for (auto& c : batch) {
            // A component disabled since its OnEnable has lost enableNotified_; it is not started
            // now, and if enabled later it gets OnEnable again before its Start.
            if (!c->IsAlive() || c->started_ || !c->enableNotified_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::Compact() {
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](const std::shared_ptr<Component>& c) { return !c->IsAlive(); }),
                      components_.end());
}

void Engine::Step() {
    CurrentEngineScope current(*this);
    // Frame timing.
    const double now = clock_->Now();
    double realDelta = now - time_.lastFrameReal_;
    if (realDelta < 0) realDelta = 0;
    time_.lastFrameReal_ = now;
    time_.unscaledDelta_ = realDelta;
    time_.unscaledTime_ += realDelta;
    // At timeScale 0.5 a real delta of 0.1 s moves game time by 0.05 s.
    time_.deltaTime_ = realDelta * time_.timeScale_;
    time_.time_ += time_.deltaTime_;

    routines_.BeginFrame();
    // 1. Integrate finished asynchronous work.
    if (lockstep_) WaitForBackgroundWork();
    mainThread_.RunPending();
    // 2. Input.
    input_->BeginFrame();
    pointerEvents_->Process(input_->pointerEvents());
    // 3. Fixed steps, as many as game time has moved on.
    const double saved = time_.deltaTime_;
    // With fixedDelta_ 0.02, fixedTime_ 0 and time_ 0.05 this runs twice, to 0.04, and the
    // remaining 0.01 carries into the next frame. The small tolerance keeps rounding from delaying
    // a step that is exactly due.
    while (time_.fixedTime_ + time_.fixedDelta_ <= time_.time_ + 1e-9) {
        time_.fixedTime_ += time_.fixedDelta_;
        time_.inFixed_ = true;
        time_.deltaTime_ = time_.fixedDelta_;
        ForEachRunning([](Component& c) { c.FixedUpdate(); });
        routines_.ResumeFixedWaits();
        time_.inFixed_ = false;
    }
    // Update must see the frame's delta again, not the fixed one.
    time_.deltaTime_ = saved;
    // 4. First OnEnable/Start of new components, then Update.
    RunPendingStarts();
    ForEachRunning([](Component& c) { c.Update(); });
    // 5. Routines.
    routines_.ResumeFrameWaits();
    // 6. LateUpdate (components that started during Update join in the next frame).
    RunPendingStarts();
    ForEachRunning([](Component& c) { c.LateUpdate(); });
    // 7. GUI pass and render.
    gui_->BeginPass();
    ForEachRunning([this](Component& c) {
        gui_->ResetLayout();  // each component's layout starts at the top-left
        c.OnGUI();
    });
    gui_->EndPass();
    Render();
    ++time_.renderedFrameCount_;
    // 8. End-of-frame waits.
    routines_.ResumeEndOfFrame();
    // 9. Frame counters.
    ++time_.frameCount_;
    // Dead components are dropped after the passes, so no index shifts while a callback runs.
    Compact();
}

void Engine::WaitForBackgroundWork() {
    const auto left = mainThread_.WaitForWork(lockstepLimit_);
    if (left.empty()) return;
    std::string names;
    for (const auto& what : left) names += (names.empty() ? "" : ", ") + what;
    // The limit is counted in milliseconds and logged in seconds: 1500 appears as 1.5 s. A timeout
    // throws nothing; the frame goes on.
    log_.Warning(fmt::format("frame {} waited {:g} s for background work and goes on without it: {}", time_.frameCount_,
                             lockstepLimit_.count() / 1000.0, names));
}

// A limit of zero or less means no limit.
int64_t Engine::Run(int64_t maxFrames, double maxSeconds) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    const double start = clock_->Now();
    int64_t frames = 0;
    while (!quitRequested_) {
        if (maxFrames > 0 && frames >= maxFrames) break;
        // At the default 60 frames per second a manual clock reaches 1 s after 60 frames, but the
        // summed intervals may fall just short; the tolerance prevents a 61st frame.
        if (maxSeconds > 0 && clock_->Now() - start >= maxSeconds - 1e-9) break;
        const double frameStart = clock_->Now();
        Step();
        ++frames;
        // Timed from the start of the frame, so the work's own duration counts towards the
        // interval.
        const double next = frameStart + application_->FrameInterval();
        if (manual)
            manual->Set(next);
        else
            clock_->SleepUntil(next);
    }
    RaiseQuit();
    return frames;
}

void Engine::Quit() { quitRequested_ = true; }

// Sent at most once, even if Run is called again. The copy of the list keeps the loop valid when a
// handler adds components, and disabled components are told too if they have woken.
void Engine::RaiseQuit() {
    if (quitSent_) return;
    quitSent_ = true;
    CurrentEngineScope current(*this);
    auto snapshot = components_;
    for (auto& c : snapshot)
        if (c->IsAlive() && c->awoken_) c->OnApplicationQuit();
}

// Unlike quitting, pausing reaches only components that are active and enabled.
void Engine::SendPause(bool paused) {
    auto snapshot = components_;
    for (auto& c : snapshot)
        if (c->IsAlive() && c->awoken_ && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Engine::SendFocus(bool focused) {
    auto snapshot = components_;
    for (auto& c : snapshot)
        if (c->IsAlive() && c->awoken_ && c->IsActiveAndEnabled()) c->OnApplicationFocus(focused);
}

}  // namespace engine
