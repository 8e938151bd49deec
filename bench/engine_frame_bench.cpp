// Frame cost of the engine loop, and the cost of resuming a frame-stepped routine.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {

class Counter : public engine::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++updates; }
};

engine::Routine Loop(int* steps) {
    for (;;) {
        ++*steps;
        co_await engine::NextFrame{};
    }
}

engine::EngineOptions ManualOptions(std::shared_ptr<engine::ManualClock>& clock) {
    clock = std::make_shared<engine::ManualClock>();
    engine::EngineOptions o;
    o.clock = clock;
    return o;
}

// One frame with N components on N scene objects (Update + LateUpdate each).
void BM_FrameWithComponents(benchmark::State& state) {
    std::shared_ptr<engine::ManualClock> clock;
    engine::Engine eng(ManualOptions(clock));
    for (int i = 0; i < state.range(0); ++i) engine::SceneObject::Create("o")->AddComponent<Counter>();
    eng.Step();
    for (auto _ : state) {
        clock->Advance(1.0 / 60);
        eng.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000);

// Resuming N routines that each wait for the next frame, per routine resume.
void BM_RoutineResume(benchmark::State& state) {
    std::shared_ptr<engine::ManualClock> clock;
    engine::Engine eng(ManualOptions(clock));
    auto host = engine::SceneObject::Create("h")->AddComponent<Counter>();
    int steps = 0;
    for (int i = 0; i < state.range(0); ++i) host->StartRoutine(Loop(&steps));
    for (auto _ : state) {
        clock->Advance(1.0 / 60);
        eng.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["resumes"] = steps;
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

}  // namespace
