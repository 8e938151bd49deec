/*
 * Ties script functions to buttons and toggles through listeners that check, at each event,
 * whether the function is still valid. Click functions are also kept in a map by control, which is
 * what lets them be released one by one or all together on destruction.
 */
#include "app/bridge/LuaBehaviour.h"

#include "app/bridge/Util.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Toggle.h"

namespace Pevrin {

namespace {
bool IsSet(const engine::lua::LuaFunction& f) { return !f.empty() && !f.released(); }
}  // namespace

void LuaBehaviour::AddClick(const std::shared_ptr<engine::SceneObject>& go, const engine::lua::LuaFunction& luafunc) {
    if (!engine::Alive(go) || !IsSet(luafunc)) return;
    buttons[go] = luafunc;
    auto button = go->GetComponent<engine::ui::Button>();
    if (!button) return;
    // The listener holds the control weakly, so it does not keep its own button's object alive;
    // once that is gone, the script receives a null object.
    std::weak_ptr<engine::SceneObject> target = go;
    button->onClick.AddListener([luafunc, target] {
        if (!luafunc.valid()) return;  // released since: the listener does nothing
        luafunc.Invoke(target.lock());
    });
}

void LuaBehaviour::AddValueChanged(const std::shared_ptr<engine::SceneObject>& go,
                                   const engine::lua::LuaFunction& luafunc) {
    if (!engine::Alive(go) || !IsSet(luafunc)) return;
    auto toggle = go->GetComponent<engine::ui::Toggle>();
    if (!toggle) return;
    std::weak_ptr<engine::SceneObject> target = go;
    toggle->onValueChanged.AddListener([luafunc, target](bool isOn) {
        if (!luafunc.valid()) return;
        luafunc.Invoke(target.lock(), isOn);
    });
}

void LuaBehaviour::RemoveAllListeners(const std::shared_ptr<engine::SceneObject>& go) {
    if (!go) return;
    // The entry is emptied without releasing the function, so a later RemoveClick or ClearClick
    // finds nothing to release for this control.
    buttons[go] = engine::lua::LuaFunction();
    if (auto button = go->GetComponent<engine::ui::Button>()) button->onClick.RemoveAllListeners();
}

void LuaBehaviour::RemoveClick(const std::shared_ptr<engine::SceneObject>& go) {
    if (!go) return;
    auto it = buttons.find(go);
    if (it == buttons.end()) return;
    if (IsSet(it->second)) it->second.Release();
    buttons.erase(it);
}

void LuaBehaviour::ClearClick() {
    for (auto& [go, f] : buttons)
        if (IsSet(f)) f.Release();
    buttons.clear();
}

void LuaBehaviour::OnDestroy() {
    ClearClick();
    // Collects after the releases, so the script collector can already reclaim the functions just
    // let go.
    Util::ClearMemory();
}

}  // namespace Pevrin
