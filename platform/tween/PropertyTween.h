#pragma once
// A tween of one value read and written through a getter/setter pair: it takes the start
// value when its first loop begins and moves the value from there to its end value.
//
//   auto t = std::make_shared<PropertyTween<float>>([&] { return volume; },
//                                                   [&](const float& v) { volume = v; }, 0.f, 2.0);
//   t->SetRelative();   // the end value is added to the start value instead
#include <functional>
#include <utility>

#include "platform/tween/Lerp.h"
#include "platform/tween/Tween.h"

namespace engine::tween {

template <class T>
class PropertyTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Turns the start value and the given end value into the value to reach.
    using EndRule = std::function<T(const T& start, const T& end)>;

    PropertyTween(Getter get, Setter set, T end, double duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), given_(end), start_(end), end_(end) {}

    PropertyTween& SetRelative(bool relative = true) {
        if (relative)
            rule_ = [](const T& start, const T& end) { return Add(start, end); };
        else
            rule_ = nullptr;
        return *this;
    }
    PropertyTween& SetEndRule(EndRule rule) {
        rule_ = std::move(rule);
        return *this;
    }
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void Begin() override {
        if (get_ && TargetAlive()) start_ = get_();
        end_ = rule_ ? rule_(start_, given_) : given_;
    }
    void Apply(double t) override {
        if (set_ && TargetAlive()) set_(t == 1.0 ? end_ : Lerp(start_, end_, t));
    }

private:
    Getter get_;
    Setter set_;
    EndRule rule_;
    T given_, start_, end_;
};

}  // namespace engine::tween
