#pragma once
// The drawing options of `corvane run`: --window [--size WxH], --screenshot FILE, --console.
// Without any of them the run draws nothing and costs what a headless run always did.
//
// --window      an SDL2 window showing every frame; its mouse and keys reach the engine, its
//               sound output plays the audio sources, closing it quits the application.
// --screenshot  draws every frame into a software surface and saves the last one as a PNG when
//               the run ends (after --frames N; one frame when neither --frames nor --seconds
//               is given). Works with --window too: the file shows what the window showed.
// --console     shows the log console from the start (the ` key toggles it in a window).
// --resources   shows the resource debugger from the start (F1 toggles it in a window).
// Both drawing modes also carry the error overlay (enabled) and the resource debugger.
#include <memory>
#include <string>

namespace CLI {
class App;
}

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace corvane::tools {

struct ScreenOptions {
    bool window = false;
    std::string size = "1280x720";
    std::string screenshot;
    bool console = false;
    bool resources = false;

    bool draws() const { return window || !screenshot.empty(); }
};

void AddScreenOptions(CLI::App& run, ScreenOptions& options);

// The frame limit to run with: --frames, or 1 for a screenshot run with no limit at all.
long ScreenFrameLimit(const ScreenOptions& options, long frames, double seconds);

// Sets up drawing for one run and saves the screenshot at its end.
class ScreenSession {
public:
    // Throws std::runtime_error naming what cannot be set up (size, display, font).
    ScreenSession(engine::Engine& engine, const ScreenOptions& options);
    ~ScreenSession();
    // Adds the overlays to the host's long-lived object (after the first scene is loaded).
    void AddOverlays(engine::SceneObject& host);
    // Saves the screenshot asked for; throws std::runtime_error naming the file and the fault.
    void Finish();

private:
    engine::Engine& engine_;
    ScreenOptions options_;
    bool audio_ = false;
};

}  // namespace corvane::tools
