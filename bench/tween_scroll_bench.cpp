// Frame cost of running tweens, and the cost of scrolling a recycling list of 1000 rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/scroll/CellView.h"
#include "platform/scroll/Scroller.h"
#include "platform/scroll/ScrollerAdapter.h"
#include "platform/tween/TweenManager.h"

namespace {

// Hands the clock back through the reference while the options hold the same shared object, so the
// caller can move the time that the engine reads.
engine::EngineOptions ManualOptions(std::shared_ptr<engine::ManualClock>& clock) {
    clock = std::make_shared<engine::ManualClock>();
    engine::EngineOptions o;
    o.clock = clock;
    return o;
}

// One frame with N endless back-and-forth moves running, per tween.
void BM_TweenFrame(benchmark::State& state) {
    std::shared_ptr<engine::ManualClock> clock;
    engine::Engine eng(ManualOptions(clock));
    for (int i = 0; i < state.range(0); ++i)
        engine::tween::TweenManager::LocalMove(engine::SceneObject::Create("o"), {10, 20, 30}, 0.5)
            ->SetLoops(-1, engine::tween::LoopType::Yoyo);
    // One frame before timing starts, with the clock not yet advanced, keeps whatever the first
    // frame has to set up out of the measured ones.
    eng.Step();
    for (auto _ : state) {
        // Time moves by hand, so each frame covers 1/60 s however long it really took: a 0.5 s leg
        // lasts 30 frames, and the endless loops keep the tween load constant.
        clock->Advance(1.0 / 60);
        eng.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(1000);

// One scroll of a 1000-row list (view of 10 rows) by 37 units, recycling the cells that leave.
void BM_ScrollerScroll(benchmark::State& state) {
    std::shared_ptr<engine::ManualClock> clock;
    engine::Engine eng(ManualOptions(clock));
    auto list = engine::SceneObject::Create("List");
    list->AddComponent<engine::ui::RectTransform>()->sizeDelta = {300, 600};
    auto scroller = list->AddComponent<engine::scroll::Scroller>();
    scroller->SetDelegate(std::make_shared<engine::scroll::ScrollerAdapter>(
        [](auto) { return 1000; }, [](auto, int) { return 60.0f; },
        [](std::shared_ptr<engine::scroll::Scroller> s, int dataIndex, int) {
            auto cell = s->GetCellView(
                "row", [] { return engine::SceneObject::Create("cell")->AddComponent<engine::scroll::CellView>(); });
            // Set on every call, since a recycled cell would still carry the name of the row it
            // showed before.
            cell->sceneObject().SetName("row " + std::to_string(dataIndex));
            return cell;
        }));
    float p = 0;
    for (auto _ : state) {
        p += 37;
        // Positions step 0, 37, 74, 111 against rows of 60, so some scrolls stay within the same
        // top row and others pass into the next. Going past the end jumps back to the top, which
        // swaps the whole view at once.
        if (p > scroller->scrollSize()) p = 0;
        scroller->SetScrollPosition(p);
    }
    state.SetItemsProcessed(state.iterations());
    // Live cells plus those waiting for reuse: with recycling this stays near the number of rows
    // in view instead of growing towards 1000.
    state.counters["cellViews"] = static_cast<double>(scroller->activeCellViews().size() + scroller->recycledCount());
}
BENCHMARK(BM_ScrollerScroll);

}  // namespace
