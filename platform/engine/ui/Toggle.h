#pragma once
// An on/off switch. onValueChanged runs only when the state actually changes. In a toggle
// group, turning one on turns the others off.
#include <memory>

#include "platform/engine/Event.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    std::shared_ptr<ToggleGroup> group() const { return group_.lock(); }
    // Null leaves the group.
    void SetGroup(const std::shared_ptr<ToggleGroup>& group);

    // Flips the state when input reaches it; a toggle that is on in a group that does not
    // allow switching off stays on. Returns whether the state changed.
    bool Press() override;

    // isOn, group (path of an object with a ToggleGroup), plus interactable
    void ReadFields(const ComponentFields& fields) override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);

    bool isOn_ = false;
    std::weak_ptr<ToggleGroup> group_;
};

}  // namespace engine::ui
