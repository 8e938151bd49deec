#pragma once
// A recycling scroll list: shows a long list of data rows through the few cell views that
// fit in its view. It sits on a scroll view's object (ui::ScrollRect; added when missing) and
// lays the cells out one after another in the scroll view's content (a "Content" child made
// when the scroll view has none), top to bottom or left to right.
//
//   scroller->direction = Scroller::Direction::Vertical;
//   scroller->SetDelegate(adapter);       // asks the number of cells and their sizes, shows the first ones
//   scroller->SetScrollPosition(1200);    // units from the start; cells scrolled out are recycled
//   scroller->JumpToDataIndex(500);       // cell 500 at the view's start
//   scroller->ReloadData();               // the data changed: ask everything again, keep the position
//
// Cells are made and reused through GetCellView: a cell view that scrolls out of view is
// hidden (deactivated) and kept; the next cell asking for the same identifier gets it back,
// so a thousand rows pass through about as many cell views as fit in the view at once.
//
// The scroller ignores its content's own anchors and size: it sets them (the content spans
// the view across the scroll direction and is as long as the cells, spacing and padding).
// Script answers are checked: a negative or non-finite size counts as 0, more than
// kMaxCells cells are cut to kMaxCells (with a warning naming the number), and a data row
// without a cell view stays empty.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"

namespace engine {
class ObjectTemplate;
namespace ui {
class RectTransform;
class ScrollRect;
}  // namespace ui
namespace tween {
class Tween;
}
}  // namespace engine

namespace engine::scroll {

class CellView;
class ScrollerDelegate;

class Scroller : public Component {
public:
    static constexpr int kMaxCells = 1000000;
    enum class Direction { Vertical = 0, Horizontal = 1 };

    // --- Layout (set before the data is loaded, or reload after) ---
    Direction direction = Direction::Vertical;
    float spacing = 0;       // between two cells
    float paddingStart = 0;  // before the first cell
    float paddingEnd = 0;    // after the last cell
    float lookAhead = 0;     // units beyond each edge of the view that are kept in cells too

    // --- Snapping: when scrolling stops, the cell under the watch point moves to the jump point ---
    bool snapping = false;
    float snapWatchOffset = 0.5f;       // 0: the view's start, 1: its end
    float snapJumpToOffset = 0.5f;      // where in the view that cell goes
    float snapCellCenterOffset = 0.5f;  // which point of the cell goes there (0 start, 1 end)
    double snapTweenTime = 0.2;
    tween::Ease snapEase = tween::Ease::OutQuad;

    // --- What the scroller tells (each optional) ---
    std::function<void(std::shared_ptr<CellView>)> cellViewVisibilityChanged;  // shown or hidden (see `active`)
    std::function<void(std::shared_ptr<Scroller>, float position)> scrolled;
    std::function<void(std::shared_ptr<Scroller>, int cellIndex, int dataIndex, std::shared_ptr<CellView>)> snapped;
    std::function<void(std::shared_ptr<Scroller>, bool scrolling)> scrollingChanged;  // moving from frame to frame
    std::function<void(std::shared_ptr<Scroller>, bool tweening)> tweeningChanged;    // a tweened jump runs
    std::function<void(std::shared_ptr<CellView>, int dataIndex)> cellViewDeleted;    // see DraggableCellView
    std::function<void(std::shared_ptr<CellView>, float offset)> cellViewDragged;

    // --- Data ---
    void SetDelegate(std::shared_ptr<ScrollerDelegate> delegate);
    const std::shared_ptr<ScrollerDelegate>& delegate() const { return delegate_; }
    // Asks for the number of cells and every size again and shows the cells anew, keeping the
    // scroll position (within the new length) or, when given, at this share of the scroll size.
    void ReloadData(std::optional<float> normalizedPosition = std::nullopt);
    // RefreshCellView on every shown cell view.
    void RefreshActiveCellViews();
    int numberOfCells() const { return static_cast<int>(sizes_.size()); }

    // A cell view for the delegate to fill: a recycled one of that identifier, else `make()`'s.
    std::shared_ptr<CellView> GetCellView(const std::string& identifier,
                                          const std::function<std::shared_ptr<CellView>()>& make);
    // The same with an object template whose root holds a cell view (one is added when it does
    // not); the identifier is the template's name.
    std::shared_ptr<CellView> GetCellView(const std::shared_ptr<ObjectTemplate>& cellTemplate);

    // --- Position, in units from the start of the list ---
    float scrollPosition() const;
    // Clamped to 0..scrollSize(); shows the cells there at once.
    void SetScrollPosition(float position);
    // How far the list can scroll: its length minus the view's (0 when it fits).
    float scrollSize() const;
    float normalizedScrollPosition() const;
    // The share (0..1) of the scroll size.
    void SetNormalizedScrollPosition(float share);
    float viewSize() const;
    // Where a cell starts, from the start of the list.
    float CellPosition(int dataIndex) const;
    // The cell at a position along the list (clamped to the first and last).
    int GetCellViewIndexAtPosition(float position) const;
    // Scrolls so that the point `cellOffset` (0..1) of the cell lies at `scrollerOffset` (0..1)
    // of the view; over `tweenTime` seconds of game time when positive, then `done`. Any other
    // move while it runs (a drag, a position set by a script) stops it where it is, without `done`.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, double tweenTime = 0,
                         tween::Ease ease = tween::Ease::Linear, std::function<void()> done = {});
    // Moves the cell under the watch point to the jump point now (see snapping).
    void Snap();

    // --- What is shown ---
    // The shown cell views, by data index.
    const std::vector<std::shared_ptr<CellView>>& activeCellViews() const { return active_; }
    size_t recycledCount() const { return recycled_.size(); }
    std::shared_ptr<CellView> GetCellViewAtDataIndex(int dataIndex) const;
    int startDataIndex() const { return first_; }  // -1 when nothing is shown
    int endDataIndex() const { return last_; }
    bool isScrolling() const { return scrolling_; }
    bool isTweening() const { return tweening_; }

    ui::ScrollRect& scrollRect();
    ui::RectTransform& content();

    // direction ("Vertical"/"Horizontal"), spacing, paddingStart, paddingEnd, lookAhead,
    // snapping, snapWatchOffset, snapJumpToOffset, snapCellCenterOffset, snapTweenTime
    void ReadFields(const ComponentFields& fields) override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Hook();
    float ContentLength() const;
    void LayOutContent();
    void MoveContent(float position);
    void ShowVisible();
    void Place(const std::shared_ptr<CellView>& cell, int dataIndex);
    void Recycle(const std::shared_ptr<CellView>& cell);
    void SetTweening(bool on);
    std::shared_ptr<Scroller> Self() { return std::static_pointer_cast<Scroller>(shared_from_this()); }

    std::shared_ptr<ScrollerDelegate> delegate_;
    std::vector<float> sizes_, offsets_;
    std::vector<std::shared_ptr<CellView>> active_, recycled_;
    int first_ = -1, last_ = -1;
    std::shared_ptr<ui::ScrollRect> rect_;
    std::shared_ptr<ui::RectTransform> content_;
    Event<Vec2>::Token listener_ = 0;
    std::shared_ptr<tween::Tween> tween_;
    bool tweening_ = false;
    bool scrolling_ = false;
    bool showing_ = false;
    bool tweenMoving_ = false;    // the jump's own tween is moving the list
    bool reloadPending_ = false;  // a reload asked for while cells were being shown
    bool snapPending_ = false;
    float lastPosition_ = 0;
};

}  // namespace engine::scroll
