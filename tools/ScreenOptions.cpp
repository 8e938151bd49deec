/*
 * Turns the drawing flags into a working screen for one run. AddScreenOptions fills ScreenOptions
 * from the command line, ScreenFrameLimit settles how many frames a screenshot needs, and
 * ScreenSession builds the renderer, then the overlays, then the PNG. The order matters: the
 * constructor sets the renderer, AddOverlays needs a scene object to hang components on, and
 * Finish reads the renderer back from the engine, which must still be alive.
 */
#include "tools/ScreenOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <stdexcept>

#include "log/IDebug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/gui/Gui.h"
#include "platform/engine/render/ScreenRenderer.h"
#include "platform/engine/render/SdlAudioDevice.h"
#include "platform/engine/render/Window.h"
#include "res/debug/ResDebuger.h"
#include "res/facade/ResourceManager.h"
#include "ui/AlterErrorLogOnGUIMyTools.h"

namespace corvane::tools {

namespace {

// The trailing %c catches leftovers: "1280x720" converts three fields and passes, "1280x720p"
// converts four and "1280" only one, so both are refused. Both sides must lie between 1 and
// kMaxSide. w and h may be overwritten even when the result is false.
bool ParseSize(const std::string& text, int& w, int& h) {
    char x = 0, extra = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) == 3 && (x == 'x' || x == 'X') && w > 0 && h > 0 &&
           w <= engine::render::ScreenRenderer::kMaxSide && h <= engine::render::ScreenRenderer::kMaxSide;
}

// Draws the log console while it is shown; the ` key shows and hides it, F1 the resource
// debugger (through the resource facade, as the game would).
class ConsoleToggle : public engine::Component {
public:
    // Starts from the state AddOverlays sets, so with --resources the first F1 hides the debugger
    // instead of showing it again.
    explicit ConsoleToggle(bool resourcesShown = false) : resourcesShown_(resourcesShown) {}
    void Update() override {
        auto& input = engine::Engine::Current().input();
        // The console's state is read back from IDebug at each key press, while the debugger's is
        // tracked in this component.
        if (input.GetKeyDown(engine::KeyCode::BackQuote))
            com::Log::plugin::IDebug::ShowLogUI(!com::Log::plugin::IDebug::bShowLog);
        if (input.GetKeyDown(engine::KeyCode::F1)) {
            resourcesShown_ = !resourcesShown_;
            com::tolva::plugin::res::ResourceManager::Singleton().ShowDebuger(resourcesShown_);
        }
    }
    void OnGUI() override { com::Log::plugin::IDebug::OnShow(); }

private:
    bool resourcesShown_ = false;
};

}  // namespace

void AddScreenOptions(CLI::App& run, ScreenOptions& o) {
    run.add_flag("--window", o.window, "Open a window that shows the game and takes mouse and keys");
    run.add_option("--size", o.size, "Screen size for --window and --screenshot, WxH (default 1280x720)")
        ->check([](const std::string& s) {
            int w = 0, h = 0;
            return ParseSize(s, w, h) ? std::string() : "expected WxH with sides of 1 to 8192 pixels, got " + s;
        });
    run.add_option("--screenshot", o.screenshot, "Save the last frame as a PNG file when the run ends");
    run.add_flag("--console", o.console, "Show the log console on screen (the ` key toggles it in a window)");
    run.add_flag("--resources", o.resources, "Show the resource debugger on screen (F1 toggles it in a window)");
}

// With only --screenshot a.png this gives 1; adding --seconds 5 or --window gives back the 0 it
// was passed.
long ScreenFrameLimit(const ScreenOptions& o, long frames, double seconds) {
    if (!o.screenshot.empty() && !o.window && frames == 0 && seconds == 0) return 1;
    return frames;
}

ScreenSession::ScreenSession(engine::Engine& engine, const ScreenOptions& o) : engine_(engine), options_(o) {
    com::tolva::plugin::res::ResDebuger::Install();
    // A screenshot asked for by the game in a run that draws nothing starts drawing then.
    engine.SetRendererFactory([&engine]() -> std::shared_ptr<engine::render::FrameRenderer> {
        auto& gui = engine.gui();
        return std::make_shared<engine::render::ScreenRenderer>(engine, static_cast<int>(gui.screenWidth()),
                                                                static_cast<int>(gui.screenHeight()));
    });
    if (!o.draws()) return;
    int w = 0, h = 0;
    if (!ParseSize(o.size, w, h)) throw std::runtime_error("--size: expected WxH, got \"" + o.size + "\"");
    auto renderer = std::make_shared<engine::render::ScreenRenderer>(engine, w, h);
    if (o.window) {
        renderer->AttachWindow(std::make_unique<engine::render::Window>("corvane", w, h));
        // Only sound may fail here: the window is opened outside the try, so its errors end the
        // set-up, while a missing audio device costs a warning.
        try {
            engine::AudioDevice::SetCurrent(std::make_shared<engine::render::SdlAudioDevice>());
            audio_ = true;
        } catch (const std::exception& e) {
            engine.log().Warning(std::string("no sound in this window: ") + e.what());
        }
    }
    engine.SetRenderer(std::move(renderer));
    if (o.console) com::Log::plugin::IDebug::ShowLogUI(true);
}

ScreenSession::~ScreenSession() {
    // Clears the current device only if this session installed one.
    if (audio_) engine::AudioDevice::SetCurrent(nullptr);
}

void ScreenSession::AddOverlays(engine::SceneObject& host) {
    // --console or --resources alone do not make draws() true, so they add nothing.
    if (!options_.draws()) return;
    host.AddComponent<AlterErrorLogOnGUIMyTools>()->m_IsEnableOn = true;
    host.AddComponent<ConsoleToggle>(options_.resources);
    if (options_.resources) com::tolva::plugin::res::ResourceManager::Singleton().ShowDebuger(true);
}

void ScreenSession::Finish() {
    if (options_.screenshot.empty()) return;
    auto* renderer = engine_.renderer();
    // SavePng answers with an empty string on success, so any text here is the fault to report.
    std::string error = renderer ? renderer->SavePng(options_.screenshot) : "nothing was drawn";
    if (!error.empty()) throw std::runtime_error("screenshot \"" + options_.screenshot + "\": " + error);
}

}  // namespace corvane::tools
