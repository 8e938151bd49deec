/*
 * Sends value changes through Set(), which constrains, compares, stores and then notifies if
 * asked. Pointer input becomes a fraction of the rectangle's width and then a value;
 * AcceptsInput() is checked on that path alone, so code can set the value at any time.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::SetFromPointer(Vec2 point) {
    auto rt = sceneObject().GetComponent<RectTransform>();
    if (!rt || !AcceptsInput()) return;
    Rect r = rt->ScreenRect();
    if (r.width <= 0) return;
    SetNormalizedValue(std::clamp((point.x - r.x) / r.width, 0.0f, 1.0f));
}

float Slider::Constrain(float v) const {
    // The ends may be reversed, and clamp needs them in order. With min 10 and max 0, a fraction
    // of 0.25 gives 7.5.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Constrain(v);
    if (v == value_) return;
    // Stored before notifying, so a handler that reads value() sees the new one.
    value_ = v;
    if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::ReadFields(const ComponentFields& f) {
    Selectable::ReadFields(f);
    min_ = f.Get<float>("minValue", min_);
    max_ = f.Get<float>("maxValue", max_);
    whole_ = f.Get<bool>("wholeNumbers", whole_);
    // Must come after the limits: a value of 50 would be cut to 1 by the default range.
    Set(f.Get<float>("value", value_), false);
}

}  // namespace engine::ui
