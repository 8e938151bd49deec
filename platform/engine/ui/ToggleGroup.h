#pragma once
// Makes its toggles mutually exclusive: at most one is on.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
public:
    // Whether the toggle that is on may be switched off by pressing it.
    bool allowSwitchOff = false;

    std::vector<std::shared_ptr<Toggle>> toggles() const;
    std::vector<std::shared_ptr<Toggle>> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    // Turns every toggle off, notifying those that were on.
    void SetAllTogglesOff();

    // allowSwitchOff
    void ReadFields(const ComponentFields& fields) override;

private:
    friend class Toggle;
    void Add(const std::shared_ptr<Toggle>& t);
    void Remove(const Toggle* t);
    // `on` was turned on: the others go off (notifying).
    void TurnedOn(const Toggle* on);

    std::vector<std::weak_ptr<Toggle>> toggles_;
};

}  // namespace engine::ui
