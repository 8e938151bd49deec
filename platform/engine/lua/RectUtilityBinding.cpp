#include <memory>
#include <optional>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

namespace {
// Screen-rectangle utilities; the class is only a name for them.
struct RectUtility {};
}  // namespace

void BindRectUtility(ClassRegistry& classes) {
    using ui::RectTransform;
    classes.Class<RectUtility>("RectUtility")
        .Function("ContainsScreenPoint",
                  [](const RectTransform& rt, Vec2 point) { return rt.ScreenRect().Contains(point); })
        // The screen point relative to the element's pivot, in its own units.
        .Function("ScreenPointToLocalPoint",
                  [](const RectTransform& rt, Vec2 point) {
                      const Vec2 pivot = rt.ScreenPivot();
                      return Vec2{point.x - pivot.x, point.y - pivot.y};
                  })
        // Runs `layout(rt)` once for the element and then for each RectTransform below it,
        // parents before children.
        .Function("ForEachRect", [](const std::shared_ptr<RectTransform>& rt,
                                    const std::function<void(std::shared_ptr<RectTransform>)>& layout) {
            std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
                if (auto r = o.GetComponent<RectTransform>()) layout(r);
                for (auto& c : o.children()) visit(*c);
            };
            if (rt && layout) visit(rt->sceneObject());
        });
}

}  // namespace engine::lua
