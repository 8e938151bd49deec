/*
 * Snaps a horizontal scroll view to its pages. OnEnable works out one scroll position per page;
 * Update eases towards targethorizontal, which is set by AnimPageTo or by the end of a drag. While
 * autoMove is set, the start and end of a drag and further AnimPageTo calls are ignored. Page
 * changes go through SetPageIndex, which notifies OnPageChanged.
 */
#include "ui/PageView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {
constexpr const char* kNoSuchPage = "页码不存在";
}

void PageView::OnEnable() {
    if (setUp_) return;
    setUp_ = true;
    rect = GetComponent<engine::ui::ScrollRect>();
    auto own = GetComponent<engine::ui::RectTransform>();
    auto pages = rect && rect->content ? rect->content : content;
    if (!pages) return;
    const float w = own ? own->rect().width : 0;
    const float c = content ? content->rect().width : pages->rect().width;
    const size_t count = pages->sceneObject().children().size();
    // With a view 100 wide and three pages in a content 300 wide, the positions are 0, 100/200 =
    // 0.5 and 1. Content no wider than the view gives 0 for every page, which also avoids dividing
    // by zero.
    for (size_t i = 0; i < count; ++i) posList.push_back(c > w ? w * static_cast<float>(i) / (c - w) : 0.f);
}

float PageView::Position() const { return rect ? rect->horizontalNormalizedPosition() : 0.f; }

void PageView::SetPosition(float p) {
    if (rect) rect->SetHorizontalNormalizedPosition(p);
}

void PageView::SetPageIndex(int index) {
    // Stored before the call, so a handler that reads it sees the new page.
    currentPageIndex = index;
    if (OnPageChanged) OnPageChanged(index);
}

void PageView::pageTo(int index) {
    if (!ValidPage(index)) {
        engine::Engine::Current().log().Warning(kNoSuchPage);
        return;
    }
    SetPosition(posList[static_cast<size_t>(index)]);
    if (index != currentPageIndex) SetPageIndex(index);
}

void PageView::AnimPageTo(int index) {
    if (autoMove) return;
    if (!ValidPage(index)) {
        engine::Engine::Current().log().Warning(kNoSuchPage);
        return;
    }
    autoMovePage = index;
    targethorizontal = posList[static_cast<size_t>(index)];
    autoMove = true;
}

void PageView::Update() {
    if ((isDrag || stopMove) && !autoMove) return;
    startTime += static_cast<float>(engine::Engine::Current().time().deltaTime());
    const float t = startTime * smooting;
    const float p = Position();
    // The share grows with the time so far and applies to the distance left. With smooting 4,
    // frames of 0.1 s and startTime at 0, a move from 0 to 1 passes 0.4 and 0.88, then lands
    // exactly on 1 as t reaches 1.2 and is clamped.
    SetPosition(p + std::clamp(t, 0.f, 1.f) * (targethorizontal - p));
    if (t < 1) return;
    startTime = 0;
    if (!autoMove) {
        stopMove = true;
        return;
    }
    autoMove = false;
    if (autoMovePage != currentPageIndex) SetPageIndex(autoMovePage);
}

void PageView::OnBeginDrag(const engine::ui::PointerEventData&) {
    if (autoMove) return;
    isDrag = true;
    startDragHorizontal = Position();
}

void PageView::OnDrag(const engine::ui::PointerEventData& eventData) {
    if (rect) rect->OnDrag(eventData);
}

void PageView::OnEndDrag(const engine::ui::PointerEventData&) {
    if (autoMove) return;
    auto& log = engine::Engine::Current().log();
    isDrag = false;
    if (posList.empty()) {
        log.Warning(kNoSuchPage);
        return;
    }
    const float p = Position();
    // Carries the drag on in its own direction before the nearest page is chosen. With pages at 0,
    // 0.5 and 1 and sensitivity 0.5, a drag from 0 to 0.2 counts as 0.3 and picks page 1, though
    // 0.2 itself is nearer to page 0.
    const float carried = std::clamp(p + (p - startDragHorizontal) * sensitivity, 0.f, 1.f);
    int index = 0;
    float offset = std::fabs(posList[0] - carried);
    for (size_t i = 1; i < posList.size(); ++i) {
        const float temp = std::fabs(posList[i] - carried);
        // Strictly less, so at equal distance the lower page wins.
        if (temp < offset) {
            index = static_cast<int>(i);
            offset = temp;
        }
        log.Message("index " + std::to_string(index));
    }
    log.Message("index " + std::to_string(index));
    if (index != currentPageIndex) SetPageIndex(index);
    targethorizontal = posList[static_cast<size_t>(index)];
    startTime = 0;
    stopMove = false;
}

void PageView::ReadFields(const engine::ComponentFields& f) {
    // A reference that gives no component leaves the present content in place.
    if (auto c = f.ComponentOf<engine::ui::RectTransform>("content")) content = c;
    smooting = f.Get<float>("smooting", smooting);
    sensitivity = f.Get<float>("sensitivity", sensitivity);
}
