/*
 * Combines the element's own flag with the permission of its canvas groups and the component's
 * state.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(sceneObject()); }

// The cheap state checks come first, so groups are consulted only for a live, enabled component.
bool Selectable::AcceptsInput() const { return IsAlive() && IsActiveAndEnabled() && IsInteractable(); }

void Selectable::ReadFields(const ComponentFields& f) { interactable_ = f.Get<bool>("interactable", interactable_); }

}  // namespace engine::ui
