#pragma once
// The clock the frame loop reads. Real time in `corvane run`, a manual clock in tests and
// in --fast runs, so "300 seconds later" is exact.
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock was made; never goes backwards.
    virtual double Now() const = 0;
    // Waits until Now() >= t. The manual clock jumps there at once.
    virtual void SleepUntil(double t) = 0;
    // How much of this clock's time passes during work that took `realSeconds` (measured with
    // std::chrono::steady_clock, say on another thread): all of it on the real clock, none on
    // the manual one, whose time moves only when it is advanced.
    virtual double Span(double realSeconds) const = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    void SleepUntil(double t) override;
    double Span(double realSeconds) const override { return realSeconds; }

private:
    std::chrono::steady_clock::time_point start_;
};

class ManualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void SleepUntil(double t) override {
        if (t > now_) now_ = t;
    }
    double Span(double) const override { return 0; }
    void Advance(double seconds) {
        if (seconds > 0) now_ += seconds;
    }
    void Set(double t) {
        if (t > now_) now_ = t;
    }

private:
    double now_ = 0;
};

}  // namespace engine
