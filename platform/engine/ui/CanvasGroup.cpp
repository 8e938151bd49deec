/*
 * Works out the group settings that apply to an object by walking from it up through its
 * ancestors. ForEachGroup does the walk, and each query hands it a callback that either folds in a
 * value or stops at the first refusal.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"

namespace engine::ui {

namespace {

// Calls f(group) for each enabled group from the object upwards; f returns false to stop.
template <class F>
void ForEachGroup(const SceneObject& object, F&& f) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (auto& c : o->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->IsAlive() || !g->enabled()) continue;
            // The group's own setting is applied before ignoreParentGroups ends the walk, so such
            // a group still counts itself.
            if (!f(*g) || g->ignoreParentGroups) return;
        }
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool allowed = true;
    // The assignment doubles as the callback's result: the first false settles the answer and
    // stops the walk. Without groups the answer stays true.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

float CanvasGroup::CombinedAlpha(const SceneObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Opacities multiply: a group at 0.5 inside another at 0.5 gives 0.25.
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

void CanvasGroup::ReadFields(const ComponentFields& f) {
    SetAlpha(f.Get<float>("alpha", alpha_));
    interactable = f.Get<bool>("interactable", interactable);
    blocksRaycasts = f.Get<bool>("blocksRaycasts", blocksRaycasts);
    ignoreParentGroups = f.Get<bool>("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine::ui
