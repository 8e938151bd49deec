#pragma once
// Frame timing as the game sees it. The frame loop updates it; everything reads it.
#include <cstdint>

namespace engine {

class Clock;

class Time {
public:
    explicit Time(Clock& clock) : clock_(clock) {}

    double time() const { return time_; }                  // game time at this frame's start
    double unscaledTime() const { return unscaledTime_; }  // real time at this frame's start
    double deltaTime() const { return deltaTime_; }        // game seconds since the last frame
    double unscaledDeltaTime() const { return unscaledDelta_; }
    double fixedDeltaTime() const { return fixedDelta_; }
    double fixedTime() const { return fixedTime_; }
    double timeScale() const { return timeScale_; }
    void SetTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
    void SetFixedDeltaTime(double d) {
        if (d > 0) fixedDelta_ = d;
    }
    // Real seconds since start-up, read from the clock at the moment of the call.
    double realtimeSinceStartup() const;
    int64_t frameCount() const { return frameCount_; }
    int64_t renderedFrameCount() const { return renderedFrameCount_; }
    bool inFixedStep() const { return inFixed_; }

private:
    friend class Engine;
    Clock& clock_;
    double time_ = 0, unscaledTime_ = 0, deltaTime_ = 0, unscaledDelta_ = 0;
    double fixedDelta_ = 0.02, fixedTime_ = 0, timeScale_ = 1;
    double lastFrameReal_ = 0;
    int64_t frameCount_ = 0, renderedFrameCount_ = 0;
    bool inFixed_ = false;
};

}  // namespace engine
