#pragma once
// A snapping horizontal page view over the scroll view on the same object: each child of the
// scroll content is a page, and the view settles on one page at a time.
//
// Page positions are fixed when the component is first enabled: with W the view's own width
// and C the content's width, page i sits at the normalised position W x i / (C - W). Content
// that is not wider than the view has every page at 0 (it cannot scroll). Pages added later
// are not reachable.
//
// States: idle (stopMove), dragging (isDrag), settling after a drag (neither), and an animated
// change (autoMove), which blocks drags and further animated changes until it ends. Each frame
// a movement steps from the current position towards targethorizontal by clamp(t, 0, 1) of the
// way, t = seconds since it began x smooting, so it eases out and ends when t reaches 1.
// A release picks the page nearest to the release point carried on by the drag's speed
// (sensitivity; 0: the release point alone), ties going to the lower page.
// An index outside the pages logs the warning "页码不存在".
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/PointerHandlers.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"

class PageView : public engine::Component,
                 public engine::ui::IBeginDragHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IEndDragHandler {
public:
    std::shared_ptr<engine::ui::ScrollRect> rect;
    std::shared_ptr<engine::ui::RectTransform> content;
    std::vector<float> posList;
    int currentPageIndex = -1;
    std::function<void(int)> OnPageChanged;
    // The script function behind OnPageChanged when a script set it, so scripts can read it
    // back (kept by the binding; opaque here).
    std::shared_ptr<void> OnPageChangedScript;
    float targethorizontal = 0;
    bool isDrag = false;
    bool stopMove = true;
    bool autoMove = false;
    int autoMovePage = -1;
    float smooting = 4;
    float sensitivity = 0;
    float startTime = 0;
    float startDragHorizontal = 0;

    // Jumps to the page at once.
    void pageTo(int index);
    // Moves to the page smoothly; ignored while an animated change runs. currentPageIndex
    // changes when the movement ends.
    void AnimPageTo(int index);
    // Sets the current index and calls OnPageChanged (when set) with it.
    void SetPageIndex(int index);

    void OnBeginDrag(const engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(const engine::ui::PointerEventData& eventData) override;
    // A pointer drag goes to one component of the object: this one hands its moves on to the
    // scroll view, which moves the content.
    void OnDrag(const engine::ui::PointerEventData& eventData) override;

    void OnEnable() override;
    void Update() override;
    // content (object path), smooting, sensitivity
    void ReadFields(const engine::ComponentFields& fields) override;

private:
    bool ValidPage(int index) const { return index >= 0 && index < static_cast<int>(posList.size()); }
    float Position() const;
    void SetPosition(float p);
    bool setUp_ = false;
};
