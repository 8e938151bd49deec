/*
 * Registers the page view with the script side, mostly by passing its members straight through.
 * The page-change callback is the special case: it is held both as the C++ function the view calls
 * and as the script value that reading the property returns, and the setter keeps the two in step.
 */
#include <functional>
#include <memory>

#include "platform/engine/ui/PointerHandlers.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/LuaFunction.h"
#include "platform/lua/LuaValue.h"
#include "ui/PageView.h"
#include "ui/lua/UiBindings.h"

void BindPageView(engine::lua::ClassRegistry& classes) {
    using engine::lua::LuaFunction;
    using engine::lua::LuaValue;
    using engine::ui::PointerEventData;
    classes.Class<PageView>("PageView")
        .Base<engine::Component>()
        .Method("AnimPageTo", &PageView::AnimPageTo)
        .Method("pageTo", &PageView::pageTo)
        .Method("OnBeginDrag", [](PageView& v, const PointerEventData& e) { v.OnBeginDrag(e); })
        .Method("OnEndDrag", [](PageView& v, const PointerEventData& e) { v.OnEndDrag(e); })
        .Field("currentPageIndex", &PageView::currentPageIndex)
        .Property(
            "OnPageChanged",
            [](const PageView& v) {
                // The cast checks nothing, so this slot must only ever hold a LuaValue, as the
                // setter stores. An empty slot reads back as a default LuaValue.
                auto f = std::static_pointer_cast<LuaValue>(v.OnPageChangedScript);
                return f ? *f : LuaValue();
            },
            [](PageView& v, const LuaValue& f) {
                // A value that is not a function clears both halves, so the view stops calling the
                // earlier callback and scripts no longer read it back.
                const LuaFunction* fn = f.AsFunction();
                v.OnPageChanged = fn ? fn->ToCallback<void(int)>() : std::function<void(int)>{};
                v.OnPageChangedScript = fn ? std::make_shared<LuaValue>(f) : nullptr;
            })
        .Field("content", &PageView::content)
        .Field("smooting", &PageView::smooting)
        .Field("sensitivity", &PageView::sensitivity);
}
