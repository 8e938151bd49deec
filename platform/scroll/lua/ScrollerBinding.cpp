/*
 * Binds the scroller for scripts: its layout and snapping settings, its data source, its position
 * and its events. A script first builds a ScrollerAdapter and passes it to SetDelegate; the
 * scroller then asks that adapter about its cells, and the adapter's cell function usually calls
 * back into GetCellView for a view to fill. Lambdas stand in where a script's arguments differ
 * from the C++ signature, such as optional values or a template passed as a plain Object.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/assets/ObjectTemplate.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/scroll/CellView.h"
#include "platform/scroll/Scroller.h"
#include "platform/scroll/ScrollerAdapter.h"
#include "platform/scroll/lua/ScrollBindings.h"

namespace engine::scroll {

namespace {
using CellRef = std::shared_ptr<CellView>;
using ScrollerRef = std::shared_ptr<Scroller>;
}  // namespace

void BindScroller(engine::lua::ClassRegistry& classes) {
    // The settings are bound as plain data members, whereas scrollPosition and
    // normalizedScrollPosition write through setters, and the remaining properties have a getter
    // only. GetCellView is registered twice under one name: once with an identifier and a function
    // that makes a cell, once with a template object. Each On... method assigns one std::function
    // member, so a later call replaces the earlier handler.
    classes.Class<Scroller>("Scroller")
        .Base<Component>()
        .Field("direction", &Scroller::direction)
        .Field("spacing", &Scroller::spacing)
        .Field("paddingStart", &Scroller::paddingStart)
        .Field("paddingEnd", &Scroller::paddingEnd)
        .Field("lookAhead", &Scroller::lookAhead)
        .Field("snapping", &Scroller::snapping)
        .Field("snapWatchOffset", &Scroller::snapWatchOffset)
        .Field("snapJumpToOffset", &Scroller::snapJumpToOffset)
        .Field("snapCellCenterOffset", &Scroller::snapCellCenterOffset)
        .Field("snapTweenTime", &Scroller::snapTweenTime)
        .Field("snapEase", &Scroller::snapEase)
        .Method("SetDelegate",
                [](Scroller& s, const std::shared_ptr<ScrollerAdapter>& adapter) { s.SetDelegate(adapter); })
        .Method("ReloadData", [](Scroller& s, std::optional<float> normalized) { s.ReloadData(normalized); })
        .Method("RefreshActiveCellViews", &Scroller::RefreshActiveCellViews)
        .Method("GetCellView", [](Scroller& s, const std::string& identifier,
                                  std::function<CellRef()> make) { return s.GetCellView(identifier, make); })
        .Method("GetCellView",
                [](Scroller& s, const std::shared_ptr<Object>& cellTemplate) -> CellRef {
                    // The parameter has the general Object type, so this cast finds out whether
                    // the script really passed an object template; it gives null for another kind
                    // of object.
                    auto t = std::dynamic_pointer_cast<ObjectTemplate>(cellTemplate);
                    // Being of the right type is not enough: the template must also be alive
                    // before the scroller gets it.
                    if (!Alive(t))
                        throw std::invalid_argument(
                            "Scroller.GetCellView: the cell template is not a live object template");
                    return s.GetCellView(t);
                })
        .Property("scrollPosition", &Scroller::scrollPosition, &Scroller::SetScrollPosition)
        .Method("SetScrollPosition", &Scroller::SetScrollPosition)
        .Property("scrollSize", &Scroller::scrollSize)
        .Property("normalizedScrollPosition", &Scroller::normalizedScrollPosition,
                  &Scroller::SetNormalizedScrollPosition)
        .Property("viewSize", &Scroller::viewSize)
        .Property("numberOfCells", &Scroller::numberOfCells)
        .Property("startDataIndex", &Scroller::startDataIndex)
        .Property("endDataIndex", &Scroller::endDataIndex)
        .Property("isScrolling", &Scroller::isScrolling)
        .Property("isTweening", &Scroller::isTweening)
        .Property("recycledCount", [](const Scroller& s) { return static_cast<int>(s.recycledCount()); })
        .Property("activeCellViews", &Scroller::activeCellViews)
        .Method("CellPosition", &Scroller::CellPosition)
        .Method("GetCellViewIndexAtPosition", &Scroller::GetCellViewIndexAtPosition)
        .Method("GetCellViewAtDataIndex", &Scroller::GetCellViewAtDataIndex)
        .Method("JumpToDataIndex",
                [](Scroller& s, int dataIndex, std::optional<float> scrollerOffset, std::optional<float> cellOffset,
                   std::optional<double> tweenTime, std::optional<tween::Ease> ease,
                   std::optional<std::function<void()>> done) {
                    // Arguments left out get their defaults here: 0 for both offsets and the tween
                    // time, Linear for the ease and an empty function for the callback. With just
                    // data index 5 and a cell offset of 0.5 given, the call becomes
                    // JumpToDataIndex(5, 0, 0.5, 0, Linear, {}).
                    s.JumpToDataIndex(dataIndex, scrollerOffset.value_or(0), cellOffset.value_or(0),
                                      tweenTime.value_or(0), ease.value_or(tween::Ease::Linear),
                                      done.value_or(std::function<void()>{}));
                })
        .Method("Snap", &Scroller::Snap)
        .Method("OnCellViewVisibilityChanged",
                [](Scroller& s, std::function<void(CellRef)> fn) { s.cellViewVisibilityChanged = std::move(fn); })
        .Method("OnScrolled",
                [](Scroller& s, std::function<void(ScrollerRef, float)> fn) { s.scrolled = std::move(fn); })
        .Method("OnSnapped",
                [](Scroller& s, std::function<void(ScrollerRef, int, int, CellRef)> fn) { s.snapped = std::move(fn); })
        .Method("OnScrollingChanged",
                [](Scroller& s, std::function<void(ScrollerRef, bool)> fn) { s.scrollingChanged = std::move(fn); })
        .Method("OnTweeningChanged",
                [](Scroller& s, std::function<void(ScrollerRef, bool)> fn) { s.tweeningChanged = std::move(fn); })
        .Method("OnCellViewDeleted",
                [](Scroller& s, std::function<void(CellRef, int)> fn) { s.cellViewDeleted = std::move(fn); })
        .Method("OnCellViewDragged",
                [](Scroller& s, std::function<void(CellRef, float)> fn) { s.cellViewDragged = std::move(fn); });
}

}  // namespace engine::scroll
