#pragma once
// A callback that may hold several targets; invoking it runs them in the order they were
// combined. An empty delegate is false and invoking it does nothing.
//
//     Delegate<int> d = [](int i) { ... };
//     d += other;      // other's targets run after d's own
//     d(3);
#include <concepts>
#include <functional>
#include <utility>
#include <vector>

namespace com::tolva::plugin::res {

template <class... Args>
class Delegate {
public:
    using Target = std::function<void(Args...)>;

    Delegate() = default;
    template <class F>
    requires(std::invocable<F&, Args...> && !std::same_as<std::decay_t<F>, Delegate>) Delegate(F f)
        : first_(std::move(f)) {}

    explicit operator bool() const { return static_cast<bool>(first_); }

    Delegate& operator+=(const Delegate& other) {
        if (!other) return *this;
        if (!first_) {
            *this = other;
            return *this;
        }
        more_.push_back(other.first_);
        more_.insert(more_.end(), other.more_.begin(), other.more_.end());
        return *this;
    }

    void operator()(Args... args) const {
        if (!first_) return;
        first_(args...);
        for (const Target& t : more_) t(args...);
    }

private:
    Target first_;  // the first target is kept apart so a one-target delegate needs no list
    std::vector<Target> more_;
};

}  // namespace com::tolva::plugin::res
