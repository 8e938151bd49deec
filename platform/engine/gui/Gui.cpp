/*
 * Runs an immediate-mode GUI: between BeginPass and EndPass each control call builds an element,
 * looks up its input, draws it through the backend and returns the result at once. Input is
 * matched to the elements drawn in the previous pass, because those of the new pass do not exist
 * yet when BeginPass delivers it. A stack of containers (screen, scroll views, windows) supplies
 * origin, clip and layer, and each container holds its own stack of layout groups. The Layout
 * calls reserve a rectangle in the innermost group and then use the plain controls.
 */
#include "platform/engine/gui/Gui.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/gui/RecordingBackend.h"
#include "platform/engine/gui/Utf8.h"

namespace engine::gui {

namespace {

// Decides which kinds an event can land on; Resolve skips the others, so a scroll over a button
// reaches the scroll view around it. A click on a text area is taken there, though TextArea acts
// on Text events only.
bool Accepts(GuiInputEvent::Type type, ElementKind kind) {
    switch (type) {
        case GuiInputEvent::Type::Click:
            return kind == ElementKind::Button || kind == ElementKind::Toggle || kind == ElementKind::ToolbarButton ||
                   kind == ElementKind::TextArea;
        case GuiInputEvent::Type::Scroll:
            return kind == ElementKind::ScrollView;
        case GuiInputEvent::Type::Text:
            return kind == ElementKind::TextArea;
    }
    return false;
}

// The kinds refused here are those never passed to Interact, so they have no control id to deliver
// to. A toolbar takes input through its tabs.
bool TakesInput(ElementKind kind) {
    return kind != ElementKind::Box && kind != ElementKind::Label && kind != ElementKind::Toolbar;
}

}  // namespace

const char* ElementKindName(ElementKind kind) {
    switch (kind) {
        case ElementKind::Box:
            return "Box";
        case ElementKind::Label:
            return "Label";
        case ElementKind::Button:
            return "Button";
        case ElementKind::Toggle:
            return "Toggle";
        case ElementKind::Toolbar:
            return "Toolbar";
        case ElementKind::ToolbarButton:
            return "ToolbarButton";
        case ElementKind::TextArea:
            return "TextArea";
        case ElementKind::ScrollView:
            return "ScrollView";
        case ElementKind::Window:
            return "Window";
    }
    return "?";
}

Gui::Gui() : Gui(std::make_shared<RecordingBackend>()) {}

Gui::Gui(std::shared_ptr<GuiBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) throw std::invalid_argument("gui::Gui: the backend is null");
}

Gui::~Gui() = default;

void Gui::SetBackend(std::shared_ptr<GuiBackend> backend) {
    if (!backend) throw std::invalid_argument("gui::Gui::SetBackend: the backend is null");
    // A change during a pass waits for EndPass, so the backend that received BeginPass also
    // receives the matching EndPass.
    if (inPass_)
        nextBackend_ = std::move(backend);
    else
        backend_ = std::move(backend);
}

RecordingBackend& Gui::recording() {
    auto* r = dynamic_cast<RecordingBackend*>(backend_.get());
    if (!r)
        throw std::logic_error("gui::Gui::recording: the GUI draws through another backend, not a RecordingBackend");
    return *r;
}

void Gui::SetScreenSize(float width, float height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("gui::Gui::SetScreenSize: the size must be positive, got " + std::to_string(width) +
                                    " x " + std::to_string(height));
    screenWidth_ = width;
    screenHeight_ = height;
}

void Gui::RequirePass(const char* call) const {
    if (!inPass_)
        throw std::logic_error(std::string("gui::Gui::") + call + " called outside a GUI pass (only OnGUI may draw)");
}

// Every container starts with one vertical root group that EndGroup refuses to close, so
// currentGroup() has a group to return while a container is open. groupOptions runs parallel to
// groups, hence the empty entry for the root.
Gui::Container Gui::MakeContainer(ContainerType type, Vec2 origin, Rect clip, Rect layoutArea) {
    Container c;
    c.type = type;
    c.origin = origin;
    c.clip = clip;
    c.groups.emplace_back(false, layoutArea, skin_.layoutSpacing);
    c.groupOptions.emplace_back();
    return c;
}

void Gui::BeginPass() {
    if (inPass_) EndPass();  // the previous pass was cut short (an OnGUI threw): finish it first
    inPass_ = true;
    color_ = contentColor_ = backgroundColor_ = ui::Color::White();
    controlCounters_.clear();
    layers_ = 0;
    drawn_ = 0;
    targets_.clear();
    contentSizes_.clear();
    Rect screen{0, 0, screenWidth_, screenHeight_};
    containers_.clear();
    containers_.push_back(MakeContainer(ContainerType::Screen, {0, 0}, screen, screen));
    backend_->BeginPass(screenWidth_, screenHeight_);
    // Events join the end of the queue, behind those left over from earlier passes, so they are
    // delivered in order of arrival.
    for (auto& e : backend_->TakeInput()) pending_.push_back(std::move(e));
    DeliverInput();
}

void Gui::EndPass() {
    RequirePass("EndPass");
    int unclosed = CloseUnclosed();
    backend_->EndPass();
    inPass_ = false;
    ++passCount_;
    // What was drawn in this pass becomes what the next BeginPass and its scroll views look up.
    // The swapped-out older data is cleared by BeginPass.
    lastTargets_.swap(targets_);
    lastContentSizes_.swap(contentSizes_);
    deliveries_.clear();  // input for elements that were not drawn again is dropped
    if (nextBackend_) backend_ = std::move(nextBackend_);
    if (unclosed > 0)
        if (auto* engine = Engine::TryCurrent())
            engine->log().Error("GUI pass ended with " + std::to_string(unclosed) +
                                " layout group(s), scroll view(s) or window(s) still open");
}

// Gives the drawing that follows a fresh screen layout within the same pass. Control counters,
// targets and layers are kept, so ids go on counting and do not repeat those already drawn.
void Gui::ResetLayout() {
    RequirePass("ResetLayout");
    int unclosed = CloseUnclosed();
    Rect screen{0, 0, screenWidth_, screenHeight_};
    containers_.front() = MakeContainer(ContainerType::Screen, {0, 0}, screen, screen);
    if (unclosed > 0)
        if (auto* engine = Engine::TryCurrent())
            engine->log().Error("GUI drawing left " + std::to_string(unclosed) +
                                " layout group(s), scroll view(s) or window(s) open");
}

// Unwinds to the screen container and its root group and returns how much was left open. A scroll
// view left open with one row open inside it counts as 2: one for the group, one for the
// container. A scroll view closed this way records no content size.
int Gui::CloseUnclosed() {
    int count = 0;
    while (!containers_.empty()) {
        auto& c = containers_.back();
        count += static_cast<int>(c.groups.size()) - 1;
        if (containers_.size() == 1) {
            c.groups.erase(c.groups.begin() + 1, c.groups.end());
            c.groupOptions.erase(c.groupOptions.begin() + 1, c.groupOptions.end());
            break;
        }
        ++count;
        containers_.pop_back();
    }
    return count;
}

void Gui::DeliverInput() {
    // Each element takes at most one event per pass; the rest wait, in order, for later passes.
    size_t used = 0;
    for (; used < pending_.size(); ++used) {
        const auto& event = pending_[used];
        const Target* target = Resolve(event);
        if (!target) continue;  // nothing there: the event is spent
        // Stops instead of skipping, to keep the order: after two clicks on one button, a third
        // event for another control also waits for the next pass. This event stays in the queue
        // and is resolved again then.
        if (deliveries_.count(target->id)) break;
        deliveries_[target->id] = {target->kind, event};
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
}

// Finds the topmost element under the point that can take the event. Windows compete for every
// event type, so a button on layer 0 beneath a window on layer 1 is not hit.
const Gui::Target* Gui::Resolve(const GuiInputEvent& event) const {
    const Target* best = nullptr;
    for (auto& t : lastTargets_) {
        if (!t.visible.Contains(event.point)) continue;
        if (t.kind != ElementKind::Window && !Accepts(event.type, t.kind)) continue;
        // On equal layers the later element wins, as it was drawn on top. That is also how a
        // button inside a window beats the window itself, which is emitted first on the same
        // layer.
        if (!best || t.layer >= best->layer) best = &t;
    }
    if (best && best->kind == ElementKind::Window) return nullptr;  // the window's background
    return best;
}

GuiElement Gui::MakeElement(ElementKind kind, Rect localRect, std::string_view text, int fontSize) {
    auto& c = current();
    GuiElement e;
    e.kind = kind;
    // Callers give positions relative to the current container; from here on the element's
    // rectangle is in screen coordinates.
    e.rect = localRect.Offset(c.origin);
    e.clip = c.clip;
    e.text = std::string(text);
    e.color = color_;
    e.contentColor = contentColor_;
    e.backgroundColor = backgroundColor_;
    e.fontSize = fontSize;
    e.windowId = c.windowId;
    e.depth = static_cast<int>(containers_.size()) - 1;
    e.parent = c.element;
    e.layer = c.layer;
    return e;
}

// Numbers the control and returns the event waiting for it, or null. Ids come from the order of
// calls within a window, so each control must call this once per pass, and before Emit, which
// records the id as a target. The pointer stays valid until EndPass clears the deliveries.
const GuiInputEvent* Gui::Interact(GuiElement& e) {
    uint32_t ordinal = ++controlCounters_[e.windowId];
    // Window id in the high half, ordinal in the low half: the third control of window 2 gets
    // 0x0000000200000003. The inner cast keeps a negative window id from spreading its sign bits.
    e.controlId = (static_cast<uint64_t>(static_cast<uint32_t>(e.windowId)) << 32) | ordinal;
    auto it = deliveries_.find(e.controlId);
    // If controls appeared or vanished since the last pass, the same id may now belong to another
    // kind; the event is then not handed over.
    if (it == deliveries_.end() || it->second.kind != e.kind) return nullptr;
    return &it->second.event;
}

int Gui::Emit(const GuiElement& e) {
    backend_->Draw(e);
    // Only the part inside the clip can be hit, so a control scrolled out of view gets no input.
    // The returned index is the element's place in drawing order, which children store as their
    // parent.
    if (TakesInput(e.kind)) targets_.push_back({e.controlId, e.kind, e.rect.Intersect(e.clip), e.layer});
    return drawn_++;
}

void Gui::Box(Rect rect, std::string_view text) {
    RequirePass("Box");
    Emit(MakeElement(ElementKind::Box, rect, text, skin_.box.fontSize));
}

void Gui::Label(Rect rect, std::string_view text) {
    RequirePass("Label");
    Emit(MakeElement(ElementKind::Label, rect, text, skin_.label.fontSize));
}

bool Gui::Button(Rect rect, std::string_view text) {
    RequirePass("Button");
    auto e = MakeElement(ElementKind::Button, rect, text, skin_.button.fontSize);
    // The type needs no check, since Accepts lets only clicks through to a button.
    bool clicked = Interact(e) != nullptr;
    Emit(e);
    return clicked;
}

bool Gui::Toggle(Rect rect, bool value, std::string_view text) {
    RequirePass("Toggle");
    auto e = MakeElement(ElementKind::Toggle, rect, text, skin_.toggle.fontSize);
    if (Interact(e)) value = !value;
    e.value = value ? 1.0f : 0.0f;
    Emit(e);
    return value;
}

int Gui::Toolbar(Rect rect, int selected, const std::vector<std::string>& labels) {
    RequirePass("Toolbar");
    auto bar = MakeElement(ElementKind::Toolbar, rect, {}, skin_.toolbar.fontSize);
    std::vector<GuiElement> tabs;
    float tabWidth = labels.empty() ? 0 : rect.w / static_cast<float>(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        Rect tabRect{rect.x + tabWidth * static_cast<float>(i), rect.y, tabWidth, rect.h};
        auto tab = MakeElement(ElementKind::ToolbarButton, tabRect, labels[i], skin_.toolbar.fontSize);
        tab.value = static_cast<float>(i);
        tab.depth += 1;
        // All tabs are asked for input before the bar is emitted, because the bar shows the new
        // selection. They are drawn afterwards, because they need the bar's index as their parent.
        if (Interact(tab)) selected = static_cast<int>(i);
        tabs.push_back(std::move(tab));
    }
    bar.value = static_cast<float>(selected);
    int index = Emit(bar);
    for (auto& tab : tabs) {
        tab.parent = index;
        Emit(tab);
    }
    return selected;
}

std::string Gui::TextArea(Rect rect, std::string_view text, int maxLength) {
    RequirePass("TextArea");
    auto e = MakeElement(ElementKind::TextArea, rect, text, skin_.textArea.fontSize);
    const GuiInputEvent* input = Interact(e);
    // The event carries the whole new text, which replaces the old one. The length limit below
    // applies to either text; a negative maxLength means no limit.
    if (input && input->type == GuiInputEvent::Type::Text) e.text = input->text;
    if (maxLength >= 0) e.text = TruncateUtf16(e.text, static_cast<size_t>(maxLength));
    Emit(e);
    return e.text;
}

Vec2 Gui::BeginScrollView(Rect rect, Vec2 scrollPosition, Rect viewRect) {
    RequirePass("BeginScrollView");
    return OpenScrollView(rect, scrollPosition, viewRect, false);
}

Vec2 Gui::OpenScrollView(Rect rect, Vec2 scroll, Rect viewRect, bool sizedByContent) {
    auto e = MakeElement(ElementKind::ScrollView, rect, {}, 0);
    const GuiInputEvent* input = Interact(e);
    bool contentKnown = true;
    if (sizedByContent) {
        auto last = lastContentSizes_.find(e.controlId);
        // On the first pass the content size is still unknown. The caller's scroll position is
        // then left unclamped, since clamping against an empty view would reset it to 0.
        contentKnown = last != lastContentSizes_.end();
        if (contentKnown) viewRect = {0, 0, std::max(rect.w, last->second.x), last->second.y};
    }
    if (input && input->type == GuiInputEvent::Type::Scroll) {
        scroll.x += input->delta.x;
        scroll.y += input->delta.y;
    }
    if (contentKnown) {
        // Content 500 high in a view 200 high scrolls from 0 to 300. Content smaller than the view
        // gives a range of 0 to 0, never a negative upper bound.
        scroll.x = std::clamp(scroll.x, 0.0f, std::max(0.0f, viewRect.w - rect.w));
        scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, viewRect.h - rect.h));
    }
    e.scroll = scroll;
    e.viewRect = viewRect;
    int index = Emit(e);

    // Moves content coordinates to the screen: with the view at y 100, viewRect.y 0 and a scroll
    // of 30, the origin is 70 and an item at content y 50 appears at 120.
    Vec2 origin{e.rect.x - viewRect.x - scroll.x, e.rect.y - viewRect.y - scroll.y};
    Rect layoutArea{viewRect.x, viewRect.y, sizedByContent ? rect.w : viewRect.w, sizedByContent ? rect.h : viewRect.h};
    Container c = MakeContainer(ContainerType::ScrollView, origin, e.rect.Intersect(e.clip), layoutArea);
    c.element = index;
    c.windowId = e.windowId;
    c.layer = e.layer;
    c.scrollId = e.controlId;
    c.sizedByContent = sizedByContent;
    containers_.push_back(std::move(c));
    return scroll;
}

void Gui::EndScrollView() {
    RequirePass("EndScrollView");
    auto& c = current();
    if (c.type != ContainerType::ScrollView)
        throw std::logic_error("gui::Gui::EndScrollView without a matching BeginScrollView");
    if (c.groups.size() > 1)
        throw std::logic_error("gui::Gui::EndScrollView: " + std::to_string(c.groups.size() - 1) +
                               " layout group(s) inside the scroll view are still open");
    // The root group's extent is the content size, kept under the view's control id for the next
    // pass, when OpenScrollView sizes and clamps with it.
    if (c.sizedByContent) contentSizes_[c.scrollId] = c.groups.front().Used();
    containers_.pop_back();
}

Rect Gui::Window(int id, Rect rect, const std::function<void(int)>& draw, std::string_view title) {
    RequirePass("Window");
    Rect screen{0, 0, screenWidth_, screenHeight_};
    auto e = MakeElement(ElementKind::Window, rect, title, skin_.window.fontSize);
    e.rect = rect;  // windows are placed on the screen, whatever they are drawn in
    e.clip = screen;
    // Each window drawn gets a higher layer than those before it, so Resolve prefers later windows
    // where they overlap.
    e.layer = ++layers_;
    // Called before windowId is set, so the window is numbered among the controls of its
    // surroundings and its own controls start at 1.
    Interact(e);  // a window takes no input itself but hides what is under it
    e.windowId = id;
    int index = Emit(e);

    float pad = skin_.windowPadding;
    Rect layoutArea{pad, skin_.windowTitleHeight, std::max(0.0f, rect.w - 2 * pad),
                    std::max(0.0f, rect.h - skin_.windowTitleHeight - pad)};
    Container c = MakeContainer(ContainerType::Window, {rect.x, rect.y}, rect.Intersect(screen), layoutArea);
    c.element = index;
    c.windowId = id;
    c.layer = e.layer;
    size_t depth = containers_.size();
    containers_.push_back(std::move(c));
    try {
        if (draw) draw(id);
    } catch (...) {
        // Drops the window and whatever was opened inside it, so a caller that catches the
        // exception continues in the container it was drawing in.
        containers_.resize(depth);
        throw;
    }
    auto& inner = current();
    if (containers_.size() != depth + 1 || inner.groups.size() > 1) {
        containers_.resize(depth);
        throw std::logic_error("gui::Gui::Window " + std::to_string(id) +
                               ": its drawing left a layout group or scroll view open");
    }
    containers_.pop_back();
    return rect;
}

// --- automatic layout ---

Vec2 Gui::NaturalSize(std::string_view text, const GuiStyle& style) const {
    // Padding counts on both sides: text of 40 x 16 with padding 4 needs 48 x 24.
    Vec2 t = backend_->MeasureText(text, style.fontSize);
    return {t.x + 2 * style.padding, t.y + 2 * style.padding};
}

Rect Gui::PlaceLayout(const LayoutOptions& options, Vec2 natural) { return currentGroup().Place(options, natural); }

// Opens a group over the room left in the current one without taking any of it yet. The options
// are stored because the parent reserves the space only in EndGroup, once the used size is known.
void Gui::BeginGroup(bool horizontal, const LayoutOptions& options, const char* call) {
    RequirePass(call);
    Rect room = currentGroup().Remaining();
    Rect area{room.x, room.y, options.width.value_or(room.w), options.height.value_or(room.h)};
    current().groups.emplace_back(horizontal, area, skin_.layoutSpacing);
    current().groupOptions.push_back(options);
}

void Gui::EndGroup(bool horizontal, const char* call) {
    RequirePass(call);
    auto& c = current();
    if (c.groups.size() < 2 || c.groups.back().horizontal() != horizontal)
        throw std::logic_error(std::string("gui::Gui::") + call + " without a matching " +
                               (horizontal ? "BeginHorizontal" : "BeginVertical"));
    // The size is read before the group is popped and placed after, so that PlaceLayout reserves
    // the space in the parent group.
    Vec2 used = c.groups.back().Used();
    LayoutOptions options = c.groupOptions.back();
    c.groups.pop_back();
    c.groupOptions.pop_back();
    PlaceLayout(options, used);
}

void Gui::BeginVertical(LayoutOptions options) { BeginGroup(false, options, "BeginVertical"); }
void Gui::EndVertical() { EndGroup(false, "EndVertical"); }
void Gui::BeginHorizontal(LayoutOptions options) { BeginGroup(true, options, "BeginHorizontal"); }
void Gui::EndHorizontal() { EndGroup(true, "EndHorizontal"); }

void Gui::LayoutSpace(float pixels) {
    RequirePass("LayoutSpace");
    bool across = currentGroup().horizontal();
    // In a row the space has height 0, so it does not make the row taller; in a column only its
    // height is fixed.
    PlaceLayout(across ? LayoutOptions::Size(pixels, 0) : LayoutOptions::Height(pixels), {pixels, pixels});
}

void Gui::LayoutBox(std::string_view text, LayoutOptions options) {
    // Checked here as well as in Box, so that a call outside a pass fails before any layout room
    // is taken and the error names this method.
    RequirePass("LayoutBox");
    Box(PlaceLayout(options, NaturalSize(text, skin_.box)), text);
}

void Gui::LayoutLabel(std::string_view text, LayoutOptions options) {
    RequirePass("LayoutLabel");
    Label(PlaceLayout(options, NaturalSize(text, skin_.label)), text);
}

bool Gui::LayoutButton(std::string_view text, LayoutOptions options) {
    RequirePass("LayoutButton");
    return Button(PlaceLayout(options, NaturalSize(text, skin_.button)), text);
}

bool Gui::LayoutToggle(bool value, std::string_view text, LayoutOptions options) {
    RequirePass("LayoutToggle");
    Vec2 natural = NaturalSize(text, skin_.toggle);
    // With text 40 wide, font size 16 and padding 4, the width is 40 + 8 + 16 + 4 = 68.
    natural.x += static_cast<float>(skin_.toggle.fontSize) + skin_.toggle.padding;  // the check box
    return Toggle(PlaceLayout(options, natural), value, text);
}

int Gui::LayoutToolbar(int selected, const std::vector<std::string>& labels, LayoutOptions options) {
    RequirePass("LayoutToolbar");
    // Starting from the height of an empty text keeps room for the padding when there are no
    // labels.
    Vec2 natural{0, NaturalSize({}, skin_.toolbar).y};
    for (auto& label : labels) {
        Vec2 size = NaturalSize(label, skin_.toolbar);
        natural.x += size.x;
        natural.y = std::max(natural.y, size.y);
    }
    return Toolbar(PlaceLayout(options, natural), selected, labels);
}

std::string Gui::LayoutTextArea(std::string_view text, int maxLength, LayoutOptions options) {
    RequirePass("LayoutTextArea");
    // Measures the text as cut to the limit, so the area fits what is drawn. Text arriving in this
    // pass is still drawn at the size of the old text.
    std::string shown = maxLength >= 0 ? TruncateUtf16(text, static_cast<size_t>(maxLength)) : std::string(text);
    return TextArea(PlaceLayout(options, NaturalSize(shown, skin_.textArea)), text, maxLength);
}

Vec2 Gui::LayoutBeginScrollView(Vec2 scrollPosition, LayoutOptions options) {
    RequirePass("LayoutBeginScrollView");
    // Without options the view takes all the room left in the group. Its content size comes from
    // the previous pass, and EndScrollView closes it like any other scroll view.
    Rect room = currentGroup().Remaining();
    Rect rect = PlaceLayout(options, {room.w, room.h});
    return OpenScrollView(rect, scrollPosition, {}, true);
}

}  // namespace engine::gui
