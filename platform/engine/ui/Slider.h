#pragma once
// A value between minValue and maxValue (rounded to whole numbers when asked). The value
// is always kept inside the range; onValueChanged runs only when it actually changes.
#include "platform/engine/Event.h"
#include "platform/engine/ui/PointerHandlers.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Changing the range or wholeNumbers moves the value into it (notifying on a change).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // Pressing or dragging sets the value from the pointer's place along the slider's
    // rectangle, left to right (when input reaches it).
    void OnPointerDown(const PointerEventData& data) override { SetFromPointer(data.position); }
    void OnDrag(const PointerEventData& data) override { SetFromPointer(data.position); }

    // minValue, maxValue, wholeNumbers, value (set without notifying), plus interactable
    void ReadFields(const ComponentFields& fields) override;

private:
    void SetFromPointer(Vec2 point);
    float Constrain(float v) const;
    void Set(float v, bool notify);

    float min_ = 0, max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

}  // namespace engine::ui
