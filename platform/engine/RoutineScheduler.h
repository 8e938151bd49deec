#pragma once
// Keeps the started routines and resumes each at the frame-loop phase its wait belongs to.
#include <memory>
#include <vector>

#include "platform/engine/Routine.h"

namespace engine {

class Time;
class Log;

class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();

    // Runs the routine's first step now and keeps it if it has more steps.
    RoutineHandle Start(const std::shared_ptr<Component>& owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAllOf(const Component* owner);

    void ResumeFrameWaits();  // next frame, seconds, operations, conditions
    void ResumeFixedWaits();  // after each fixed step
    void ResumeEndOfFrame();  // after rendering
    size_t Count() const { return routines_.size(); }
    // Frames begun so far; a wait started during frame k ends in frame k+1 at the earliest.
    void BeginFrame() { ++frameSerial_; }
    int64_t frameSerial() const { return frameSerial_; }

private:
    bool Ready(const RoutineWait& w) const;
    void Step(RoutineState* s);
    void StopState(RoutineState& s);
    void Finish(RoutineState& s);
    void Compact();
    void ResumeWhere(bool (*match)(const RoutineWait&), bool checkReady);

    const Time& time_;
    Log& log_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    int64_t frameSerial_ = 0;
};

}  // namespace engine
