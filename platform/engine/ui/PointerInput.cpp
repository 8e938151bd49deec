/*
 * Scans the canvases' graphics for the last one that holds the point, then walks up the hierarchy
 * from it to find what a click presses.
 */
#include "platform/engine/ui/PointerInput.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

std::shared_ptr<Graphic> RaycastAt(Vec2 point) {
    std::shared_ptr<Graphic> hit;
    for (auto& canvas : Canvas::RootCanvases()) {
        for (auto& g : canvas->Graphics()) {
            if (!g->raycastTarget() || !g->rectTransform()) continue;
            if (!CanvasGroup::AllowsRaycasts(g->sceneObject())) continue;
            // Later matches overwrite earlier ones, so the loops must run to the end.
            if (g->rectTransform()->ScreenRect().Contains(point)) hit = g;
        }
    }
    return hit;
}

bool ClickAt(Vec2 point) {
    auto hit = RaycastAt(point);
    if (!hit) return false;
    // The first active and enabled selectable ends the walk even when its Press() returns false.
    for (SceneObject* o = &hit->sceneObject(); o; o = o->parent())
        if (auto s = o->GetComponent<Selectable>(); s && s->IsActiveAndEnabled()) return s->Press();
    return false;
}

}  // namespace engine::ui
