/*
 * Keeps at most one member on by turning the rest off when a toggle reports itself on. Members are
 * held weakly, so the group keeps none alive.
 */
#include "platform/engine/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/ui/Toggle.h"

namespace engine::ui {

std::vector<std::shared_ptr<Toggle>> ToggleGroup::toggles() const {
    std::vector<std::shared_ptr<Toggle>> out;
    for (auto& w : toggles_)
        if (auto t = w.lock(); t && t->IsAlive()) out.push_back(t);
    return out;
}

std::vector<std::shared_ptr<Toggle>> ToggleGroup::ActiveToggles() const {
    auto all = toggles();
    std::erase_if(all, [](auto& t) { return !t->isOn(); });
    return all;
}

void ToggleGroup::SetAllTogglesOff() {
    // The loop walks a copy of strong pointers, so a listener may add, remove or release toggles
    // meanwhile.
    for (auto& t : toggles()) t->Set(false, true);
}

void ToggleGroup::Add(const std::shared_ptr<Toggle>& t) {
    // Removing first keeps a toggle listed once when it joins twice; expired entries go too.
    Remove(t.get());
    toggles_.push_back(t);
}

void ToggleGroup::Remove(const Toggle* t) {
    std::erase_if(toggles_, [t](auto& w) {
        auto p = w.lock();
        return !p || p.get() == t;
    });
}

void ToggleGroup::TurnedOn(const Toggle* on) {
    for (auto& t : toggles())
        if (t.get() != on) t->Set(false, true);
}

void ToggleGroup::ReadFields(const ComponentFields& f) {
    allowSwitchOff = f.Get<bool>("allowSwitchOff", allowSwitchOff);
}

}  // namespace engine::ui
