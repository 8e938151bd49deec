/*
 * Exposes UI layout to scripts, on top of Component. Anchors, pivot, anchored position and size
 * delta are bound as writable fields. The rect and size properties have no setters, so a script
 * resizes through SetSize or the layout fields.
 */
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindRectTransform(ClassRegistry& classes) {
    using ui::RectTransform;
    classes.Class<RectTransform>("RectTransform")
        .Base<Component>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Property("rect", &RectTransform::rect)
        .Property("size", &RectTransform::size)
        .Method("SetSize", &RectTransform::SetSize)
        .Method("ScreenRect", &RectTransform::ScreenRect);
}

}  // namespace engine::lua
