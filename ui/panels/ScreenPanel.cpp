/*
 * Supplies the panels with operation lookup, a once-only enable check and tolerant access to scene
 * objects. Show, Child, SetText and Spawn report absent pieces through Missing and then return, so
 * the caller carries on with its remaining steps.
 */
#include "ui/panels/ScreenPanel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ObjectClone.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

bool ScreenPanel::Invoke(const std::string& operation) {
    auto it = operations_.find(operation);
    if (it == operations_.end()) return false;
    it->second();
    return true;
}

bool ScreenPanel::FirstEnable() {
    if (enabledOnce_) return false;
    // Set before the caller does its work, so disabling and enabling the object again does not
    // repeat the first-time setup.
    enabledOnce_ = true;
    return true;
}

void ScreenPanel::Missing(const std::string& what) {
    // insert reports false for a text already in the set, so a list refilled at every click warns
    // once per missing path. The set belongs to the component, so another panel still gives its
    // own warning.
    if (!warned_.insert(what).second) return;
    engine::Engine::Current().log().Warning(ToString() + ": the screen has no " + what +
                                            "; that part of the panel is left out (add it to the screen's data)");
}

void ScreenPanel::Show(const std::shared_ptr<engine::SceneObject>& node, bool visible, const char* field) {
    if (!engine::Alive(node)) return Missing(std::string("object for \"") + field + "\"");
    node->SetActive(visible);
}

std::shared_ptr<engine::SceneObject> ScreenPanel::Child(const engine::SceneObject* root, const std::string& path) {
    auto child = engine::Alive(root) ? root->FindChild(path) : nullptr;
    if (!child) Missing("child \"" + path + "\" under " + (engine::Alive(root) ? root->Path() : "a missing object"));
    return child;
}

void ScreenPanel::SetText(const engine::SceneObject* root, const std::string& path, const std::string& text) {
    // Child has already warned when it returns null, so there is nothing more to report here.
    auto child = Child(root, path);
    if (!child) return;
    auto label = child->GetComponent<engine::ui::Text>();
    if (!label) return Missing("text element at \"" + child->Path() + "\"");
    label->SetText(text);
}

std::shared_ptr<engine::SceneObject> ScreenPanel::Spawn(const std::shared_ptr<engine::SceneObject>& item,
                                                        const std::shared_ptr<engine::SceneObject>& parent,
                                                        engine::Vec3 at, const char* field) {
    if (!engine::Alive(item) || !engine::Alive(parent)) {
        Missing(std::string("template or parent for \"") + field + "\"");
        return nullptr;
    }
    auto copy = engine::CloneObject(*item, parent.get());
    // For a position of (10, 20, 5), a UI copy gets the anchored position (10, 20), and the z
    // value stays only in localPosition.
    copy->transform().localPosition = at;
    // UI elements are placed by their RectTransform.
    if (auto rt = copy->GetComponent<engine::ui::RectTransform>()) rt->anchoredPosition = {at.x, at.y};
    // Activated last, so the copy is already in place when it appears, even if the template is
    // kept inactive.
    copy->SetActive(true);
    return copy;
}
