#pragma once
// The base of the main screen's components: their public operations by name, so that the
// screen's buttons can be bound to them in scene data (ScreenButton), and the few steps every
// panel takes on the objects the screen gives it.
//
// The panels rely on the screen for every object and child path they name. One that is missing
// is skipped with a warning naming the panel and the path, once per panel and path, so a
// screen that lacks a piece still shows the rest.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {
class SceneObject;
}

class ScreenPanel : public engine::Component {
public:
    // Runs the operation of that name; false when there is none.
    bool Invoke(const std::string& operation);
    bool HasOperation(const std::string& operation) const { return operations_.count(operation) != 0; }

protected:
    void AddOperation(const std::string& name, std::function<void()> fn) { operations_[name] = std::move(fn); }

    // Activates or deactivates a referenced object (warns when the screen gave none).
    void Show(const std::shared_ptr<engine::SceneObject>& node, bool visible, const char* field);
    // The object at a child path under `root`, or null (warned).
    std::shared_ptr<engine::SceneObject> Child(const engine::SceneObject* root, const std::string& path);
    // Writes `text` into the text element at a child path under `root`.
    void SetText(const engine::SceneObject* root, const std::string& path, const std::string& text);
    // A copy of `item` under `parent` at the local position `at`, activated (null: warned).
    std::shared_ptr<engine::SceneObject> Spawn(const std::shared_ptr<engine::SceneObject>& item,
                                               const std::shared_ptr<engine::SceneObject>& parent, engine::Vec3 at,
                                               const char* field);
    // True the first time only: a first-enabled step runs once per component.
    bool FirstEnable();
    void Missing(const std::string& what);

private:
    std::map<std::string, std::function<void()>> operations_;
    std::set<std::string> warned_;
    bool enabledOnce_ = false;
};
