#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) turns into the share
// of the change applied. Every curve maps 0 to 0 and 1 to 1; the Back and Elastic curves
// overshoot in between. "In" curves start slowly, "Out" curves end slowly, "InOut" do both.
namespace engine::tween {

enum class Ease {
    Linear = 0,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress at `t`, which is clamped to 0..1 first. An unknown value eases linearly.
double Evaluate(Ease ease, double t);

// Every curve with its name, in the order of the enumeration (for bindings and listings).
struct EaseName {
    Ease ease;
    const char* name;
};
const EaseName* EaseNames(int* count);

}  // namespace engine::tween
