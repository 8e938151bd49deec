// Drawing the demo's town screen into the software surface (1280 x 720): the frame loop with
// the renderer, and the same with the log console's GUI pass on top. BM_FrameWithComponents
// (engine_frame_bench.cpp) is the headless frame without any renderer, for comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "log/IDebug.h"
#include "log/LogSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/render/ScreenRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Builds a fixed UI scene and times whole engine frames that draw it, with or without the log
// console. Town assembles the canvas from Element calls, and Draw sets up the engine, renderer and
// scene before stepping frames. ConsoleHost is added only for the console variant, where its OnGUI
// hands drawing to IDebug. Both variants share Draw, so the difference between their times is the
// console's cost.
class ConsoleHost : public Component {
public:
    void OnGUI() override { com::Log::plugin::IDebug::OnShow(); }
};

// Both anchors and the pivot sit at {0, 0}, so `at` is an offset from that corner of the parent,
// and with the anchors together sizeDelta is the element's full size.
std::shared_ptr<SceneObject> Element(SceneObject& parent, const char* name, Vec2 at, Vec2 size) {
    auto o = SceneObject::Create(name, &parent);
    auto rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return o;
}

// The town: its sign, the icon, the play button with its label and the seven visible rows of
// the scroll list.
std::shared_ptr<SceneObject> Town() {
    auto canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto sign = Element(*canvas, "Sign", {440, 560}, {400, 100})->AddComponent<Text>();
    sign->SetText("Town 小镇 visits 3");
    sign->SetFontSize(48);
    // 4 x 4 pixels of four bytes each, 64 bytes in all, every one set to 200.
    std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    Element(*canvas, "Icon", {1196, 636}, {64, 64})
        ->AddComponent<RawImage>()
        ->SetTexture(std::make_shared<Texture2D>("Icon", 4, 4, pixels));
    auto play = Element(*canvas, "Play", {40, 40}, {200, 80});
    play->AddComponent<Image>()->SetColor({0.2f, 0.45f, 0.3f, 1});
    play->AddComponent<Button>();
    // A child of the button, so {0, 0} is the button's own corner and the equal size covers it
    // exactly.
    auto label = Element(*play, "Label", {0, 0}, {200, 80})->AddComponent<Text>();
    label->SetText("开始 Play");
    label->SetFontSize(28);
    for (int i = 0; i < 7; ++i) {
        // Rows step down by their own height, from y = 500 for the first to y = 200 for the
        // seventh, so they touch without overlapping.
        auto row = Element(*canvas, "Row", {490, 500 - 50.0f * i}, {300, 50});
        row->AddComponent<Image>()->SetColor({0.15f, 0.15f, 0.2f, 1});
        auto text = Element(*row, "Text", {0, 0}, {300, 50})->AddComponent<Text>();
        text->SetText("row " + std::to_string(501 + i));
        text->SetFontSize(20);
    }
    return canvas;
}

void Draw(benchmark::State& state, bool console) {
    auto clock = std::make_shared<ManualClock>();
    EngineOptions o;
    o.clock = clock;
    Engine eng(o);
    eng.SetRenderer(std::make_shared<render::ScreenRenderer>(eng, 1280, 720));
    auto town = Town();
    if (console) {
        // Logged before the timed loop, so adding these lines is not part of the frame cost.
        for (int i = 0; i < 20; ++i) com::Log::plugin::LogSystem::InfoT("ResMgr", "loaded bundle " + std::to_string(i));
        com::Log::plugin::IDebug::ShowLogUI(true);
        SceneObject::Create("Console")->AddComponent<ConsoleHost>();
    }
    eng.Step();  // bakes the glyphs once
    for (auto _ : state) {
        // The manual clock moves a fixed 1/60 s per frame, so engine time does not depend on how
        // long drawing takes.
        clock->Advance(1.0 / 60);
        eng.Step();
    }
    // The console state is reached through static calls, not owned by this engine, so it is reset
    // before the next benchmark runs.
    com::Log::plugin::IDebug::Reset();
    state.SetItemsProcessed(state.iterations());
}

void BM_RenderDemoScreen(benchmark::State& state) { Draw(state, false); }
void BM_RenderDemoScreenWithConsole(benchmark::State& state) { Draw(state, true); }
BENCHMARK(BM_RenderDemoScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderDemoScreenWithConsole)->Unit(benchmark::kMillisecond);

}  // namespace
