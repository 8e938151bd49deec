#pragma once
// Frame-stepped routines on C++20 coroutines.
//
//   Routine Blink(Image& img) {
//       for (;;) { img.SetAlpha(0); co_await WaitForSeconds{0.5}; img.SetAlpha(1); co_await NextFrame{}; }
//   }
//   component.StartRoutine(Blink(img));   // the first step runs inside this call
//
// A routine may co_await: NextFrame, WaitForSeconds (game time), WaitForSecondsRealtime,
// WaitForFixedUpdate, WaitForEndOfFrame, WaitUntil, an AsyncOperation, or another Routine,
// which runs nested (its first step at once) and to its end before the caller goes on.
// Routines belong to a component and stop when it is destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/AsyncOperation.h"

namespace engine {

class Component;

struct NextFrame {};
struct WaitForSeconds {
    double seconds;
};
struct WaitForSecondsRealtime {
    double seconds;
};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, FixedStep, EndOfFrame, Operation, Until };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    int64_t afterFrame = 0;  // never resumes in the frame that started the wait
    double until = 0;        // GameSeconds / RealSeconds
    std::shared_ptr<AsyncOperation> op;
    std::function<bool()> condition;
};

// One running routine (the root coroutine and whatever it awaits, nested).
struct RoutineState {
    std::weak_ptr<Component> owner;
    bool owned = false;
    std::coroutine_handle<> root;     // owned by this state
    std::coroutine_handle<> current;  // the innermost coroutine to resume
    RoutineWait wait;
    bool done = false;
    bool stopped = false;
    bool running = false;
    std::exception_ptr error;
    ~RoutineState();
};

// A weak handle to a started routine, for stopping it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->done && !s->stopped;
    }
    std::shared_ptr<RoutineState> state() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
// Stores the wait in the routine's state and suspends; the scheduler resumes it.
struct WaitAwaiter {
    RoutineWait wait;
    RoutineState* state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept {
        state->current = h;
        state->wait = std::move(wait);
    }
    void await_resume() const noexcept {}
};
RoutineWait MakeWait(WaitKind kind, double seconds = 0);
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter;

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        detail::WaitAwaiter await_transform(NextFrame) { return {detail::MakeWait(WaitKind::NextFrame), state}; }
        detail::WaitAwaiter await_transform(WaitForSeconds w) {
            return {detail::MakeWait(WaitKind::GameSeconds, w.seconds), state};
        }
        detail::WaitAwaiter await_transform(WaitForSecondsRealtime w) {
            return {detail::MakeWait(WaitKind::RealSeconds, w.seconds), state};
        }
        detail::WaitAwaiter await_transform(WaitForFixedUpdate) {
            return {detail::MakeWait(WaitKind::FixedStep), state};
        }
        detail::WaitAwaiter await_transform(WaitForEndOfFrame) {
            return {detail::MakeWait(WaitKind::EndOfFrame), state};
        }
        detail::WaitAwaiter await_transform(WaitUntil w) {
            RoutineWait wait = detail::MakeWait(WaitKind::Until);
            wait.condition = std::move(w.condition);
            return {std::move(wait), state};
        }
        template <class Op>
        detail::WaitAwaiter await_transform(std::shared_ptr<Op> op) {
            RoutineWait wait = detail::MakeWait(WaitKind::Operation);
            wait.op = std::static_pointer_cast<AsyncOperation>(std::move(op));
            return {std::move(wait), state};
        }
        NestedAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame to its new owner (the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct Routine::NestedAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        auto& p = child.handle_.promise();
        p.state = parent.promise().state;
        p.continuation = parent;
        p.state->current = child.handle_;
        p.state->wait = {};
        return child.handle_;
    }
    void await_resume() {
        if (child.handle_ && child.handle_.promise().error) std::rethrow_exception(child.handle_.promise().error);
    }
};

inline Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return NestedAwaiter{std::move(child)};
}

inline std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        p.state->current = p.continuation;
        return p.continuation;
    }
    if (p.state) {
        p.state->done = true;
        p.state->error = p.error;
    }
    return std::noop_coroutine();
}

}  // namespace engine
