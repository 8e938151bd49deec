#pragma once
// The immediate-mode GUI that OnGUI code calls. Each frame the frame loop opens a pass
// (BeginPass), every running component's OnGUI lays out its elements by calling the
// functions below, and the pass is closed (EndPass). A call both shows an element and
// reports what the user did with it: Button returns true in the pass in which it was
// clicked, Toggle returns the new state, and so on.
//
// Coordinates are pixels from the screen's top-left, y downwards. Inside a window or a
// scroll view, rectangles are relative to the window's top-left or to the scrolled content.
// Input (from the backend) is delivered in the pass after it arrives, to the element that
// was under the point in the previous pass, which is what the user saw when clicking.
//
// Usage from a component:
//     auto& gui = Engine::Current().gui();
//     if (gui.Button({100, 50, 100, 20}, "Refresh")) Refresh();
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/engine/gui/GuiBackend.h"
#include "platform/engine/gui/GuiElement.h"
#include "platform/engine/gui/GuiSkin.h"
#include "platform/engine/gui/LayoutGroup.h"
#include "platform/engine/gui/LayoutOptions.h"
#include "platform/engine/gui/Rect.h"
#include "platform/engine/ui/Color.h"

namespace engine::gui {

class RecordingBackend;

class Gui {
public:
    static constexpr float kDefaultScreenWidth = 1280;
    static constexpr float kDefaultScreenHeight = 720;

    // Headless: a RecordingBackend.
    Gui();
    explicit Gui(std::shared_ptr<GuiBackend> backend);
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // Takes effect from the next pass.
    void SetBackend(std::shared_ptr<GuiBackend> backend);
    GuiBackend& backend() { return *backend_; }
    // The recording backend; throws std::logic_error when another backend is in use.
    RecordingBackend& recording();

    // Called by the frame loop around the GUI pass.
    void BeginPass();
    void EndPass();
    bool inPass() const { return inPass_; }
    int64_t passCount() const { return passCount_; }
    // Closes what earlier drawing left open and restarts automatic layout at the screen's
    // top-left, so the next drawer's layout does not continue below the previous one's.
    void ResetLayout();

    float screenWidth() const { return screenWidth_; }
    float screenHeight() const { return screenHeight_; }
    void SetScreenSize(float width, float height);

    // Font sizes and spacing; kept across passes.
    GuiSkin& skin() { return skin_; }
    // Tint of everything, of text, and of backgrounds; white at the start of every pass.
    ui::Color color() const { return color_; }
    void SetColor(ui::Color c) { color_ = c; }
    ui::Color contentColor() const { return contentColor_; }
    void SetContentColor(ui::Color c) { contentColor_ = c; }
    ui::Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(ui::Color c) { backgroundColor_ = c; }

    // Elements at a given place.
    void Box(Rect rect, std::string_view text = {});
    void Label(Rect rect, std::string_view text);
    bool Button(Rect rect, std::string_view text);
    bool Toggle(Rect rect, bool value, std::string_view text);
    // A row of equally wide tabs; returns the selected index (the pressed tab's, if any).
    int Toolbar(Rect rect, int selected, const std::vector<std::string>& labels);
    // Returns the text, as typed into in this pass, cut to `maxLength` UTF-16 units when >= 0.
    std::string TextArea(Rect rect, std::string_view text, int maxLength = -1);
    // Opens a scrolled area: the calls up to EndScrollView are placed in `viewRect`'s
    // coordinates and clipped to `rect`. Returns the scroll position (clamped to the content).
    Vec2 BeginScrollView(Rect rect, Vec2 scrollPosition, Rect viewRect);
    void EndScrollView();
    // A window with screen rectangle `rect`; `draw(id)` lays out its content at once, in
    // coordinates relative to the window. Windows are above everything drawn outside them.
    // Returns the window's rectangle (windows are not dragged).
    Rect Window(int id, Rect rect, const std::function<void(int)>& draw, std::string_view title);

    // Automatic layout: calls without a rectangle are placed one after another in the
    // innermost open group (the screen, window or scroll view itself when none is open).
    void BeginVertical(LayoutOptions options = {});
    void EndVertical();
    void BeginHorizontal(LayoutOptions options = {});
    void EndHorizontal();
    void LayoutSpace(float pixels);
    void LayoutBox(std::string_view text, LayoutOptions options = {});
    void LayoutLabel(std::string_view text, LayoutOptions options = {});
    bool LayoutButton(std::string_view text, LayoutOptions options = {});
    bool LayoutToggle(bool value, std::string_view text, LayoutOptions options = {});
    int LayoutToolbar(int selected, const std::vector<std::string>& labels, LayoutOptions options = {});
    std::string LayoutTextArea(std::string_view text, int maxLength = -1, LayoutOptions options = {});
    // A scroll view as wide as its group and, unless given, as high as the room left; its
    // content is laid out inside and sized by what was placed in it. Close with EndScrollView.
    Vec2 LayoutBeginScrollView(Vec2 scrollPosition, LayoutOptions options = {});

private:
    enum class ContainerType { Screen, Window, ScrollView };
    struct Container {
        ContainerType type = ContainerType::Screen;
        Vec2 origin;  // screen position of the container's (0, 0)
        Rect clip;
        int element = -1;
        int windowId = -1;
        int layer = 0;
        uint64_t scrollId = 0;  // scroll views laid out automatically: their control
        bool sizedByContent = false;
        std::vector<LayoutGroup> groups;
        std::vector<LayoutOptions> groupOptions;
    };
    struct Target {
        uint64_t id;
        ElementKind kind;
        Rect visible;
        int layer;
    };
    struct Delivery {
        ElementKind kind;
        GuiInputEvent event;
    };

    void RequirePass(const char* call) const;
    Container& current() { return containers_.back(); }
    LayoutGroup& currentGroup() { return containers_.back().groups.back(); }
    Container MakeContainer(ContainerType type, Vec2 origin, Rect clip, Rect layoutArea);
    GuiElement MakeElement(ElementKind kind, Rect localRect, std::string_view text, int fontSize);
    // Gives the element a control id and returns the input delivered to it this pass, if any.
    const GuiInputEvent* Interact(GuiElement& element);
    int Emit(const GuiElement& element);
    void DeliverInput();
    const Target* Resolve(const GuiInputEvent& event) const;
    Vec2 NaturalSize(std::string_view text, const GuiStyle& style) const;
    Rect PlaceLayout(const LayoutOptions& options, Vec2 natural);
    void BeginGroup(bool horizontal, const LayoutOptions& options, const char* call);
    void EndGroup(bool horizontal, const char* call);
    Vec2 OpenScrollView(Rect rect, Vec2 scrollPosition, Rect viewRect, bool sizedByContent);
    // Closes every group, scroll view and window still open; returns how many there were.
    int CloseUnclosed();

    std::shared_ptr<GuiBackend> backend_;
    std::shared_ptr<GuiBackend> nextBackend_;
    GuiSkin skin_;
    ui::Color color_, contentColor_, backgroundColor_;
    float screenWidth_ = kDefaultScreenWidth, screenHeight_ = kDefaultScreenHeight;
    bool inPass_ = false;
    int64_t passCount_ = 0;

    std::vector<Container> containers_;
    std::map<int, uint32_t> controlCounters_;  // per window id (-1: outside windows)
    int layers_ = 0;
    int drawn_ = 0;
    std::vector<Target> targets_, lastTargets_;
    std::vector<GuiInputEvent> pending_;
    std::map<uint64_t, Delivery> deliveries_;
    std::map<uint64_t, Vec2> contentSizes_, lastContentSizes_;
};

}  // namespace engine::gui
