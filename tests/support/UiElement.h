#pragma once
// Puts a UI element at a fixed screen rectangle, for tests that lay out widgets by hand.
#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace testing_support {

// A child of `parent` with a RectTransform at rectangle `r` (UI coordinates: bottom-left origin)
// when the parent covers the screen: anchors and pivot at the bottom-left.
inline std::shared_ptr<engine::SceneObject> UiElement(const std::string& name, engine::ui::Rect r,
                                                      engine::SceneObject* parent) {
    auto o = engine::SceneObject::Create(name, parent);
    auto rt = o->AddComponent<engine::ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
    return o;
}

}  // namespace testing_support
