/*
 * Filters the graphics of the Canvas on the same scene object, giving an empty list when there is
 * no canvas or this component is not active and enabled.
 */
#include "platform/engine/ui/Raycaster.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"

namespace engine::ui {

std::vector<std::shared_ptr<Graphic>> Raycaster::Raycast(Vec2 point) const {
    std::vector<std::shared_ptr<Graphic>> hits;
    auto canvas = sceneObject().GetComponent<Canvas>();
    if (!canvas || !IsActiveAndEnabled()) return hits;
    for (auto& g : canvas->Graphics()) {
        if (!g->raycastTarget() || !g->rectTransform() || !g->IsActiveAndEnabled()) continue;
        if (!CanvasGroup::AllowsRaycasts(g->sceneObject())) continue;
        if (g->rectTransform()->ScreenRect().Contains(point)) hits.push_back(g);
    }
    // Hits are gathered in Graphics() order; A, B, C become C, B, A.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace engine::ui
