/*
 * Keeps a switch's state and its tie to a group in step: each change goes through Set, and the
 * group calls Set in turn to put the other toggles off.
 */
#include "platform/engine/ui/Toggle.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

// The new state is stored before the group and listeners run, so they read it. The others notify
// even when this toggle is set silently.
void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    if (on)
        if (auto g = group()) g->TurnedOn(this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(const std::shared_ptr<ToggleGroup>& group) {
    if (auto old = group_.lock()) old->Remove(this);
    group_ = group;
    if (!group) return;
    group->Add(std::static_pointer_cast<Toggle>(shared_from_this()));
    if (isOn_) group->TurnedOn(this);
}

bool Toggle::Press() {
    if (!AcceptsInput()) return false;
    if (isOn_) {
        auto g = group();
        if (g && !g->allowSwitchOff) return false;
    }
    SetIsOn(!isOn_);
    return true;
}

void Toggle::ReadFields(const ComponentFields& f) {
    Selectable::ReadFields(f);
    // State comes before the group, so joining while on turns the other members off.
    SetIsOnWithoutNotify(f.Get<bool>("isOn", isOn_));
    if (auto g = f.ComponentOf<ToggleGroup>("group")) SetGroup(g);
}

void Toggle::OnDestroy() {
    if (auto g = group()) g->Remove(this);
}

}  // namespace engine::ui
