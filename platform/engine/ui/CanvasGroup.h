#pragma once
// Settings for a whole branch of UI elements: its opacity, whether its selectables react,
// and whether its graphics catch pointer rays. Groups combine with the groups above them
// unless ignoreParentGroups is set.
#include "platform/engine/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);  // clamped to 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Over the object and its ancestors, up to a group that ignores its parents; enabled
    // groups only.
    static bool AllowsInteraction(const SceneObject& object);
    static bool AllowsRaycasts(const SceneObject& object);
    static float CombinedAlpha(const SceneObject& object);

    // alpha, interactable, blocksRaycasts, ignoreParentGroups
    void ReadFields(const ComponentFields& fields) override;

private:
    float alpha_ = 1;
};

}  // namespace engine::ui
