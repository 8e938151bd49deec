#pragma once
// The engine instance: clock, frame loop and every engine facility. One is current at a
// time (Engine::Current()), as the scripts' host code reaches engine services statically: the
// one made last, and while it runs a frame the one running it, so two engines can live in one
// process side by side. What the layers above keep per engine is in services().
//
// Each frame, in this order:
//   integrate finished asynchronous work -> input -> fixed steps (FixedUpdate, fixed waits)
//   -> first OnEnable/Start of new components, Update -> resume routines -> LateUpdate
//   -> GUI pass (OnGUI) and render -> end-of-frame waits -> frame counters.
//
// Under a manual clock the frames run in lockstep with background work: before its
// integration step a frame waits for the work begun before it (bundle and scene loads,
// releasing unused assets, web requests; see MainThreadQueue), so the same run prints the same
// log every time. Real-clock frames never wait.
// The input step also delivers pointer presses, drags and clicks to the UI elements.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineServices.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"
#include "platform/engine/web/NetSettings.h"

namespace engine {

class AsyncBackend;
class Component;
class SceneManager;
class SettingsStore;
class Input;
class Random;
class MemoryStats;
class Permissions;
namespace gui {
class Gui;
}
namespace web {
class WebBackend;
}
namespace render {
class FrameRenderer;
}
namespace ui {
class PointerEventSystem;
}

struct EngineOptions {
    std::shared_ptr<Clock> clock{};  // default: real time
    PlatformProfile profile{};       // platform, package path, data directory, reachability
    std::string settingsPath{};      // settings store file; default: <persistent data>/settings.db
    // Lockstep under a manual clock (off: frames never wait, as with the real clock), and the
    // longest real time a frame waits before it goes on without the work still running.
    bool lockstep = true;
    std::chrono::milliseconds lockstepLimit{30000};
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    Clock& clock() { return *clock_; }
    Time& time() { return time_; }
    Log& log() { return log_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    RoutineScheduler& routines() { return routines_; }
    bool lockstep() const { return lockstep_; }
    SceneManager& scenes() { return *scenes_; }
    Application& application() { return *application_; }
    SettingsStore& settings();
    Input& input() { return *input_; }
    Random& random() { return *random_; }
    gui::Gui& gui() { return *gui_; }
    // What the layers above keep for this engine (see EngineServices.h).
    EngineServices& services() { return services_; }
    // Where this engine's asynchronous asset work runs: the backend set here, else one a test
    // installed for the process (ScopedAsyncBackend), else this engine's own worker thread.
    std::shared_ptr<AsyncBackend> asyncBackend();
    void SetAsyncBackend(std::shared_ptr<AsyncBackend> backend) { asyncBackend_ = std::move(backend); }

    MemoryStats& memory() { return *memory_; }
    void SetMemoryStats(std::shared_ptr<MemoryStats> m);
    Permissions& permissions() { return *permissions_; }
    void SetPermissions(std::shared_ptr<Permissions> p);
    web::WebBackend& web();
    void SetWebBackend(std::shared_ptr<web::WebBackend> backend);
    // The limits of every network request (body bound, connect and stall time-outs, extra CA
    // file), handed to the web backend now and to any set later. Throws std::runtime_error
    // naming the CA file when it cannot be read.
    void SetNetSettings(const web::NetSettings& settings);
    const web::NetSettings& netSettings() const { return netSettings_; }

    // What draws the frames (see render/FrameRenderer.h); null draws nothing.
    render::FrameRenderer* renderer() { return renderer_.get(); }
    void SetRenderer(std::shared_ptr<render::FrameRenderer> renderer);
    // Makes a renderer when a screenshot is asked for in a run that draws nothing yet.
    void SetRendererFactory(std::function<std::shared_ptr<render::FrameRenderer>()> factory);
    // Saves the picture of the current frame as a PNG at `path` once it is drawn (at the end of
    // this frame's render step, or the next frame's when called after it). A failure is an
    // error line in the engine log naming the file.
    void CaptureScreenshot(std::string path);
    // Pointer presses, drags and clicks on the UI elements, fed from the input step.
    ui::PointerEventSystem& pointerEvents() { return *pointerEvents_; }

    // Loads the first known scene (SceneManager::AddScene order).
    void LoadFirstScene();

    // Runs one frame now, reading the clock for its time.
    void Step();
    // Runs frames paced to the target frame rate until Quit() or `maxFrames`/`maxSeconds`
    // (0: no limit). With a manual clock each frame advances it by 1/target rate.
    // Returns the number of frames run.
    int64_t Run(int64_t maxFrames = 0, double maxSeconds = 0);

    // Asks the loop to stop after the current frame; Run() then raises the application quit.
    void Quit();
    // Raises OnApplicationQuit once, to every awake component.
    void RaiseQuit();
    bool quitRequested() const { return quitRequested_; }
    void SendPause(bool paused);
    void SendFocus(bool focused);

    // Component bookkeeping (called by Component and SceneObject).
    void Track(const std::shared_ptr<Component>& c);
    void QueueFirstEnable(const std::shared_ptr<Component>& c);
    size_t componentCount() const { return components_.size(); }
    // True while a scene is being built: components wake only once it is complete.
    bool buildingScene = false;

private:
    void RunPendingStarts();
    // Draws the frame when a renderer is set and saves the screenshots asked for.
    void Render();
    template <class F>
    void ForEachRunning(F&& f);
    void Compact();
    void WaitForBackgroundWork();

    std::shared_ptr<Clock> clock_;
    Time time_;
    Log log_;
    MainThreadQueue mainThread_;
    RoutineScheduler routines_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<SceneManager> scenes_;
    std::string settingsPath_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<gui::Gui> gui_;
    std::shared_ptr<MemoryStats> memory_;
    std::shared_ptr<Permissions> permissions_;
    std::shared_ptr<web::WebBackend> web_;
    std::shared_ptr<render::FrameRenderer> renderer_;
    std::function<std::shared_ptr<render::FrameRenderer>()> rendererFactory_;
    std::vector<std::string> screenshots_;
    std::unique_ptr<ui::PointerEventSystem> pointerEvents_;
    web::NetSettings netSettings_;
    std::shared_ptr<AsyncBackend> asyncBackend_;
    EngineServices services_;

    std::vector<std::shared_ptr<Component>> components_;
    std::vector<std::shared_ptr<Component>> pending_;
    bool lockstep_ = false;
    std::chrono::milliseconds lockstepLimit_{};
    bool quitRequested_ = false;
    bool quitSent_ = false;
    size_t deadCount_ = 0;
    Engine* previous_ = nullptr;
};

// Makes `engine` the current one for the life of a scope, then puts back the one before.
class CurrentEngineScope {
public:
    explicit CurrentEngineScope(Engine& engine);
    ~CurrentEngineScope();
    CurrentEngineScope(const CurrentEngineScope&) = delete;
    CurrentEngineScope& operator=(const CurrentEngineScope&) = delete;

private:
    Engine* previous_;
};

}  // namespace engine
