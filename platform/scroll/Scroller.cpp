/*
 * Keeps a size and an offset for each row, but cell views just for the rows in or near the view.
 * ReloadData fills both arrays from the delegate, then sizes and positions the content. Later
 * moves, by drag, script or tween, shift the content and reach ShowVisible, which recycles the
 * cells that left and asks the delegate for those that entered. Hook must run before content_ is
 * used, so the methods that load or move the list call it first. LateUpdate compares positions
 * between frames and starts a snap when the list comes to rest.
 */
#include "platform/scroll/Scroller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/ObjectTemplate.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/scroll/CellView.h"
#include "platform/scroll/DraggableCellView.h"
#include "platform/scroll/ScrollerDelegate.h"
#include "platform/tween/TweenManager.h"

namespace engine::scroll {

namespace {
// Moves smaller than this (units per frame) do not count as scrolling.
constexpr float kStill = 0.01f;
}  // namespace

ui::ScrollRect& Scroller::scrollRect() {
    Hook();
    return *rect_;
}

ui::RectTransform& Scroller::content() {
    Hook();
    return *content_;
}

// May run many times: the scroll view and its listener are set up once, while the content and its
// anchors are brought up to date on each call.
void Scroller::Hook() {
    auto& owner = sceneObject();
    if (!rect_) {
        if (!owner.GetComponent<ui::RectTransform>()) owner.AddComponent<ui::RectTransform>();
        rect_ = owner.GetComponent<ui::ScrollRect>();
        if (!rect_) rect_ = owner.AddComponent<ui::ScrollRect>();
        // The scroller holds rect_, so a strong pointer in the listener would form a cycle and
        // keep both alive.
        std::weak_ptr<Scroller> weak = Self();
        listener_ = rect_->onValueChanged.AddListener([weak](Vec2) {
            if (auto s = weak.lock(); s && s->IsAlive()) {
                // A move that is not the running jump's own ends the jump.
                if (s->tween_ && !s->tweenMoving_) s->tween_->Kill();
                s->ShowVisible();
                if (s->scrolled) s->scrolled(s, s->scrollPosition());
            }
        });
    }
    if (!rect_->content) {
        SceneObject* parent = rect_->viewport ? &rect_->viewport->sceneObject() : &owner;
        auto made = SceneObject::Create("Content", parent);
        rect_->content = made->AddComponent<ui::RectTransform>();
    }
    content_ = rect_->content;
    // Along the direction of the moment (it may have changed since the last reload): the
    // content starts at the view's start edge and spans it across the scroll direction.
    const bool vertical = direction == Direction::Vertical;
    rect_->vertical = vertical;
    rect_->horizontal = !vertical;
    content_->anchorMin = vertical ? Vec2{0, 1} : Vec2{0, 0};
    content_->anchorMax = vertical ? Vec2{1, 1} : Vec2{0, 1};
    content_->pivot = vertical ? Vec2{0.5f, 1} : Vec2{0, 0.5f};
}

// Starts the new data at position 0. Cells shown for the former delegate go to the pool, where the
// new one can get them by identifier.
void Scroller::SetDelegate(std::shared_ptr<ScrollerDelegate> delegate) {
    delegate_ = std::move(delegate);
    ReloadData(0.0f);
}

float Scroller::ContentLength() const {
    // Offsets already include paddingStart and the spacing. Ten cells of 100 with spacing 10 and
    // paddings of 20 give 20 + 9 * 110 + 100 + 20 = 1130.
    if (sizes_.empty()) return paddingStart + paddingEnd;
    return offsets_.back() + sizes_.back() + paddingEnd;
}

void Scroller::LayOutContent() {
    const float length = ContentLength();
    if (direction == Direction::Vertical)
        content_->sizeDelta = {0, length};
    else
        content_->sizeDelta = {length, 0};
}

float Scroller::viewSize() const {
    // Before Hook has found the scroll view the size counts as 0.
    if (!rect_) return 0;
    const ui::RectTransform* view =
        rect_->viewport ? rect_->viewport.get() : sceneObject().GetComponent<ui::RectTransform>().get();
    if (!view) return 0;
    return direction == Direction::Vertical ? view->size().y : view->size().x;
}

float Scroller::scrollSize() const { return std::max(0.0f, ContentLength() - viewSize()); }

float Scroller::scrollPosition() const {
    if (!content_) return 0;
    // The content's start edge sits at the view's start edge, moved by the scroll position.
    return direction == Direction::Vertical ? content_->anchoredPosition.y : -content_->anchoredPosition.x;
}

float Scroller::normalizedScrollPosition() const {
    const float size = scrollSize();
    return size > 0 ? scrollPosition() / size : 0;
}

void Scroller::SetNormalizedScrollPosition(float share) {
    // A non-finite share is ignored here, whereas MoveContent turns a non-finite position into 0.
    if (std::isfinite(share)) SetScrollPosition(std::clamp(share, 0.0f, 1.0f) * scrollSize());
}

// Only shifts the content; showing cells and telling listeners is left to the caller. Position 250
// becomes y = 250 in a vertical list and x = -250 in a horizontal one, which scrollPosition
// reverses.
void Scroller::MoveContent(float position) {
    position = std::clamp(std::isfinite(position) ? position : 0.0f, 0.0f, scrollSize());
    if (direction == Direction::Vertical)
        content_->anchoredPosition = {0, position};
    else
        content_->anchoredPosition = {-position, 0};
}

// Cells are in place before listeners hear of the move. The Invoke also reaches the listener from
// Hook, which calls `scrolled` and ends a jump that did not make this move.
void Scroller::SetScrollPosition(float position) {
    Hook();
    const float before = scrollPosition();
    MoveContent(position);
    if (scrollPosition() == before) return;
    ShowVisible();
    // Others listening to the scroll view hear of it as of any other move.
    rect_->onValueChanged.Invoke(rect_->normalizedPosition());
}

float Scroller::CellPosition(int dataIndex) const {
    if (sizes_.empty()) return 0;
    return offsets_[std::clamp(dataIndex, 0, numberOfCells() - 1)];
}

int Scroller::GetCellViewIndexAtPosition(float position) const {
    if (sizes_.empty()) return -1;
    // Finds the last cell starting at or before the position, so a gap belongs to the cell before
    // it: with offsets 20, 130 and 240, position 125 gives cell 0. Position 5 gives -1, clamped to
    // 0.
    auto it = std::upper_bound(offsets_.begin(), offsets_.end(), position);
    return std::clamp(static_cast<int>(it - offsets_.begin()) - 1, 0, numberOfCells() - 1);
}

void Scroller::ReloadData(std::optional<float> normalizedPosition) {
    if (showing_) {
        // Asked by a delegate while cells are being shown: once they are, with the new data.
        reloadPending_ = true;
        return;
    }
    const float keep = scrollPosition();
    Hook();
    // Walks a copy because Recycle calls cellViewVisibilityChanged, and a handler that reloads
    // would change active_ in mid-loop.
    for (auto& c : std::vector<std::shared_ptr<CellView>>(active_)) Recycle(c);
    active_.clear();
    // Without a previous range, ShowVisible asks the delegate for each row in view again instead
    // of skipping it as shown.
    first_ = last_ = -1;
    sizes_.clear();
    offsets_.clear();
    int n = delegate_ ? delegate_->GetNumberOfCells(*this) : 0;
    if (n > kMaxCells) {
        Engine::Current().log().Warning("Scroller \"" + sceneObject().Name() + "\": " + std::to_string(n) +
                                        " cells asked for; only the first " + std::to_string(kMaxCells) + " are shown");
        n = kMaxCells;
    }
    n = std::max(n, 0);
    sizes_.reserve(static_cast<size_t>(n));
    offsets_.reserve(static_cast<size_t>(n));
    float at = paddingStart;
    for (int i = 0; i < n; ++i) {
        float size = delegate_->GetCellViewSize(*this, i);
        if (!std::isfinite(size) || size < 0) size = 0;
        if (i > 0) at += spacing;
        offsets_.push_back(at);
        sizes_.push_back(size);
        at += size;
    }
    LayOutContent();
    MoveContent(normalizedPosition ? *normalizedPosition * scrollSize() : keep);
    // Keeps the shift made by a reload from counting as scrolling in the next LateUpdate.
    lastPosition_ = scrollPosition();
    ShowVisible();
}

void Scroller::RefreshActiveCellViews() {
    // Walks a copy, since a refresh callback may scroll or reload and so change active_.
    for (auto& c : std::vector<std::shared_ptr<CellView>>(active_))
        if (Alive(c)) c->RefreshCellView();
}

std::shared_ptr<CellView> Scroller::GetCellView(const std::string& identifier,
                                                const std::function<std::shared_ptr<CellView>()>& make) {
    // Going from the back, erasing an entry leaves the indexes still to visit valid, and the match
    // recycled last is reused first. Dead cells met on the way are dropped.
    for (size_t i = recycled_.size(); i-- > 0;) {
        auto c = recycled_[i];
        if (!Alive(c)) {
            recycled_.erase(recycled_.begin() + static_cast<long>(i));
            continue;
        }
        if (c->cellIdentifier != identifier) continue;
        recycled_.erase(recycled_.begin() + static_cast<long>(i));
        return c;
    }
    auto made = make ? make() : nullptr;
    // Replaces any identifier set by `make`, so that the cell is found under this one once
    // recycled.
    if (made) made->cellIdentifier = identifier;
    return made;
}

std::shared_ptr<CellView> Scroller::GetCellView(const std::shared_ptr<ObjectTemplate>& cellTemplate) {
    if (!Alive(cellTemplate)) return nullptr;
    // Templates with the same name share a pool, so a cell made from one can be returned for the
    // other.
    return GetCellView(cellTemplate->Name(), [&]() -> std::shared_ptr<CellView> {
        auto root = cellTemplate->Instantiate(&content().sceneObject());
        if (!root) return nullptr;
        auto cell = root->GetComponent<CellView>();
        return cell ? cell : root->AddComponent<CellView>();
    });
}

std::shared_ptr<CellView> Scroller::GetCellViewAtDataIndex(int dataIndex) const {
    for (auto& c : active_)
        if (c->dataIndex == dataIndex) return c;
    return nullptr;
}

void Scroller::Place(const std::shared_ptr<CellView>& cell, int dataIndex) {
    auto& object = cell->sceneObject();
    if (object.parent() != &content_->sceneObject()) object.SetParent(&content_->sceneObject());
    auto rt = object.GetComponent<ui::RectTransform>();
    if (!rt) rt = object.AddComponent<ui::RectTransform>();
    const float size = sizes_[static_cast<size_t>(dataIndex)];
    const float at = offsets_[static_cast<size_t>(dataIndex)];
    if (direction == Direction::Vertical) {
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {0, size};
        // Offsets grow down the list while y grows upwards, hence the minus.
        rt->anchoredPosition = {0, -at};
    } else {
        rt->anchorMin = {0, 0};
        rt->anchorMax = {0, 1};
        rt->pivot = {0, 0.5f};
        rt->sizeDelta = {size, 0};
        rt->anchoredPosition = {at, 0};
    }
    // A reused cell may have been dragged while it showed another row, so its drag state is
    // cleared to match the position just set.
    if (auto drag = std::dynamic_pointer_cast<DraggableCellView>(cell)) {
        drag->dragging_ = false;
        drag->offset_ = 0;
    }
    cell->scroller_ = Self();
    cell->dataIndex = cell->cellIndex = dataIndex;
    cell->active = true;
    object.SetActive(true);
    // Called last, so the handler finds the row index, the scroller and the active object already
    // set.
    if (cellViewVisibilityChanged) cellViewVisibilityChanged(cell);
}

void Scroller::Recycle(const std::shared_ptr<CellView>& cell) {
    if (!Alive(cell)) return;
    cell->active = false;
    cell->sceneObject().SetActive(false);
    // Called before the indexes are reset, so the handler can still read which row the cell is
    // leaving.
    if (cellViewVisibilityChanged) cellViewVisibilityChanged(cell);
    cell->dataIndex = cell->cellIndex = -1;
    recycled_.push_back(cell);
}

void Scroller::ShowVisible() {
    if (showing_ || !content_) return;  // a delegate scrolling while cells are made waits for the next move
    // While this is set, nested calls return and ReloadData only notes the request, so callbacks
    // cannot change active_, sizes_ or offsets_ during the pass.
    showing_ = true;
    const int n = numberOfCells();
    int first = -1, last = -1;
    if (n > 0) {
        // With rows of 100 at 20, 130, 240 and so on, a view of 400 and no lookAhead, position 250
        // covers 250 to 650. Row 2 is the first to end past 250 (at 340) and row 5 the last to
        // start before 650 (at 570), so rows 2 to 5 show.
        const float from = scrollPosition() - lookAhead;
        const float to = scrollPosition() + viewSize() + lookAhead;
        // The first cell ending after `from`, the last one starting before `to`.
        for (int lo = 0, hi = n; lo < hi;) {
            const int mid = (lo + hi) / 2;
            if (offsets_[mid] + sizes_[mid] > from)
                hi = mid, first = mid;
            else
                lo = mid + 1;
        }
        auto it = std::lower_bound(offsets_.begin(), offsets_.end(), to);
        last = static_cast<int>(it - offsets_.begin()) - 1;
        // The range can lie wholly in padding or in a gap between cells; nothing is shown then.
        if (first < 0 || last < first) first = last = -1;
    }
    // Hide what left the view, then show what entered it.
    std::vector<std::shared_ptr<CellView>> kept;
    // Recycling comes before the requests below, so cells just freed can serve the rows coming in.
    for (auto& c : active_) {
        if (!Alive(c)) continue;
        if (c->dataIndex < first || c->dataIndex > last)
            Recycle(c);
        else
            kept.push_back(c);
    }
    active_ = std::move(kept);
    for (int i = first; i >= 0 && i <= last && i < numberOfCells(); ++i) {
        // first_ and last_ still hold the previous range. A row the delegate gave no cell for
        // counts as shown too, and is asked for again once it has left the range and come back, or
        // after a reload.
        if (i >= first_ && i <= last_ && first_ >= 0) continue;  // shown already
        auto cell = delegate_ ? delegate_->GetCellView(*this, i, i) : nullptr;
        if (!Alive(cell)) continue;
        Place(cell, i);
        active_.push_back(cell);
    }
    // Scrolling back appends lower rows after higher ones, so the order by data index has to be
    // restored.
    std::sort(active_.begin(), active_.end(), [](auto& a, auto& b) { return a->dataIndex < b->dataIndex; });
    first_ = first;
    last_ = last;
    showing_ = false;
    // showing_ must be false by now, or ReloadData would only set the flag again.
    if (reloadPending_) {
        reloadPending_ = false;
        ReloadData();
    }
}

void Scroller::SetTweening(bool on) {
    if (tweening_ == on) return;
    tweening_ = on;
    if (tweeningChanged) tweeningChanged(Self(), on);
}

void Scroller::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, double tweenTime,
                               tween::Ease ease, std::function<void()> done) {
    Hook();
    // The old jump's OnKill reports that tweening ended, but does not call its `done`.
    if (tween_) tween_->Kill();
    if (sizes_.empty()) {
        if (done) done();
        return;
    }
    const int i = std::clamp(dataIndex, 0, numberOfCells() - 1);
    // Brings the chosen point of the cell to the chosen point of the view: a cell of 100 at 570 in
    // a view of 400, with both offsets 0.5, gives 570 + 50 - 200 = 420.
    const float target =
        std::clamp(offsets_[i] + cellOffset * sizes_[i] - scrollerOffset * viewSize(), 0.0f, scrollSize());
    // The negated test also sends a NaN time down the immediate path.
    if (!(tweenTime > 0) || std::fabs(target - scrollPosition()) < kStill) {
        SetScrollPosition(target);
        if (done) done();
        return;
    }
    std::weak_ptr<Scroller> weak = Self();
    tween_ = tween::TweenManager::To<float>(
        [weak] {
            auto s = weak.lock();
            return s ? s->scrollPosition() : 0.0f;
        },
        [weak](const float& p) {
            if (auto s = weak.lock()) {
                // Marks the move as the jump's own; without it the listener from Hook would kill
                // this tween as soon as it moved the list.
                s->tweenMoving_ = true;
                s->SetScrollPosition(p);
                s->tweenMoving_ = false;
            }
        },
        target, tweenTime);
    tween_->SetEase(ease).SetTarget(Self());
    tween_->OnComplete([weak, done] {
        if (auto s = weak.lock()) s->SetTweening(false);
        if (done) done();
    });
    tween_->OnKill([weak] {
        if (auto s = weak.lock()) s->SetTweening(false);
    });
    SetTweening(true);
}

void Scroller::Snap() {
    if (sizes_.empty()) return;
    const int i = GetCellViewIndexAtPosition(scrollPosition() + snapWatchOffset * viewSize());
    const float target =
        std::clamp(offsets_[i] + snapCellCenterOffset * sizes_[i] - snapJumpToOffset * viewSize(), 0.0f, scrollSize());
    // The clamp lets cells near the ends count as in place. With rows of 100 at 20 + 110 * i, a
    // view of 400 and the default offsets, position 0 watches 200, finds row 1 and aims at 130 +
    // 50 - 200 = -20, which becomes 0.
    if (std::fabs(target - scrollPosition()) < kStill) {
        if (snapped) snapped(Self(), i, i, GetCellViewAtDataIndex(i));
        return;
    }
    // Once the jump ends, scrolling stops again and the next check finds the cell in place.
    JumpToDataIndex(i, snapJumpToOffset, snapCellCenterOffset, snapTweenTime, snapEase);
}

void Scroller::LateUpdate() {
    if (!content_) return;
    const float position = scrollPosition();
    const bool moving = std::fabs(position - lastPosition_) >= kStill;
    // Stored before the callbacks, so a move made by one of them is measured in the next frame.
    lastPosition_ = position;
    if (moving != scrolling_) {
        scrolling_ = moving;
        if (scrollingChanged) scrollingChanged(Self(), moving);
        // Only the change from moving to still starts a snap. A running jump is left alone, since
        // Snap could replace it with its own.
        if (!moving && snapping && !tweening_) Snap();
    }
}

void Scroller::OnDestroy() {
    if (tween_) tween_->Kill();
    // The scroll view is a separate component that may outlive the scroller, so the listener is
    // taken off it.
    if (rect_) rect_->onValueChanged.RemoveListener(listener_);
}

void Scroller::ReadFields(const ComponentFields& f) {
    // A missing direction, or any text but "Horizontal", gives Vertical; the fields below keep
    // their present value when missing.
    direction =
        f.Get<std::string>("direction", "Vertical") == "Horizontal" ? Direction::Horizontal : Direction::Vertical;
    spacing = f.Get<float>("spacing", spacing);
    paddingStart = f.Get<float>("paddingStart", paddingStart);
    paddingEnd = f.Get<float>("paddingEnd", paddingEnd);
    lookAhead = f.Get<float>("lookAhead", lookAhead);
    snapping = f.Get<bool>("snapping", snapping);
    snapWatchOffset = f.Get<float>("snapWatchOffset", snapWatchOffset);
    snapJumpToOffset = f.Get<float>("snapJumpToOffset", snapJumpToOffset);
    snapCellCenterOffset = f.Get<float>("snapCellCenterOffset", snapCellCenterOffset);
    snapTweenTime = f.Get<double>("snapTweenTime", snapTweenTime);
}

}  // namespace engine::scroll
