/*
 * Feeds queued pointer events to the engine and checks what drag handlers, buttons, scroll views
 * and sliders make of them. A test queues a whole gesture or part of one, and Frame() then steps
 * the engine, which works through the queue in order. Several events may share one frame, and each
 * still has its own effect. The elements under the pointer carry an Image next to the component
 * being tested, and one frame runs before the first event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PointerEventSystem.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "tests/platform/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;
using testing_support::UiTest;

namespace {

// Writes down the drag callbacks it gets, with the pointer position of each.
class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string> calls;
    void OnBeginDrag(const PointerEventData& d) override { calls.push_back("begin " + Where(d)); }
    void OnDrag(const PointerEventData& d) override {
        calls.push_back("drag " + Where(d) + " by " + std::to_string(int(d.delta.x)) + "," +
                        std::to_string(int(d.delta.y)));
    }
    void OnEndDrag(const PointerEventData& d) override { calls.push_back("end " + Where(d)); }

private:
    // The casts keep the recorded text short: std::to_string on the float 160 would give
    // "160.000000". Fractions are cut off towards zero.
    static std::string Where(const PointerEventData& d) {
        return std::to_string(int(d.position.x)) + "," + std::to_string(int(d.position.y));
    }
};

class PointerTest : public UiTest {
protected:
    // Only queues the event, so a Frame() must follow before its effect is checked. The empty
    // third field is the scroll amount, which matters for Scroll events.
    void Pointer(PointerEvent::Type type, float x, float y) { eng->input().QueuePointer({type, {x, y}, {}, 0}); }
    // Press and release arrive in the same frame, so a click has to be recognised without a frame
    // between them.
    void Click(float x, float y) {
        Pointer(PointerEvent::Type::Down, x, y);
        Pointer(PointerEvent::Type::Up, x, y);
        Frame();
    }
};

}  // namespace

TEST_F(PointerTest, PressMovesAndReleaseBecomeBeginDragEndOnTheComponentUnderThePress) {
    auto pad = Element("Pad", {100, 100, 200, 100});
    pad->AddComponent<Image>();
    auto recorder = pad->AddComponent<DragRecorder>();
    Frame();

    Pointer(PointerEvent::Type::Down, 150, 150);
    Pointer(PointerEvent::Type::Move, 152, 150);  // under the threshold: still a press
    Frame();
    EXPECT_TRUE(recorder->calls.empty());
    // The button counts as held from one frame to the next, although no drag has begun.
    EXPECT_TRUE(eng->input().GetMouseButton(0));

    Pointer(PointerEvent::Type::Move, 160, 150);
    Pointer(PointerEvent::Type::Move, 400, 300);  // far outside the pad: the drag stays with it
    Pointer(PointerEvent::Type::Up, 400, 300);
    Frame();
    // The first move past the threshold gives both a begin and a drag. Its delta runs from the
    // press at 150, not from the small move to 152, so it is 10 and not 8. The next is 400 - 160 =
    // 240 and 300 - 150 = 150.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"begin 160,150", "drag 160,150 by 10,0",
                                                         "drag 400,300 by 240,150", "end 400,300"}));
    EXPECT_FALSE(eng->input().GetMouseButton(0));
    EXPECT_EQ(eng->input().mousePosition(), (Vec3{400, 300, 0}));
}

TEST_F(PointerTest, APressWithoutDragClicksTheButtonAndADraggedPressDoesNot) {
    auto ok = Element("Ok", {0, 0, 100, 40});
    ok->AddComponent<Image>();
    auto button = ok->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frame();

    Click(50, 20);
    EXPECT_EQ(clicks, 1);
    Click(500, 400);  // nothing there
    EXPECT_EQ(clicks, 1);

    Pointer(PointerEvent::Type::Down, 10, 20);
    Pointer(PointerEvent::Type::Move, 60, 20);
    // The release is still inside the 100 x 40 button, so it is the drag and not the position that
    // holds back the click.
    Pointer(PointerEvent::Type::Up, 60, 20);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, DraggingAScrollViewMovesItsContentAndTheWheelScrollsIt) {
    auto view = Element("View", {0, 0, 200, 100});
    view->AddComponent<Image>();
    auto scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // The content is 400 tall in a view of 100, which leaves 300 hidden. Starting at y = -300 puts
    // its top at 100, level with the top of the view.
    auto content = Element("Content", {0, -300, 200, 400}, view.get());
    content->AddComponent<Image>();
    scroll->content = content->GetComponent<RectTransform>();
    Frame();
    ASSERT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // the content's top is in view

    Pointer(PointerEvent::Type::Down, 100, 20);
    Pointer(PointerEvent::Type::Move, 130, 170);  // the content up by 150 of 300 hidden; x is locked
    Pointer(PointerEvent::Type::Up, 130, 170);
    Frame();
    // The content's bottom edge went from -300 to -150, half of the 300 hidden units.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->anchoredPosition.x, 0);

    eng->input().QueuePointer({PointerEvent::Type::Scroll, {100, 50}, {0, 1}, 0});  // one notch up: towards the top
    Frame();
    // A wheel notch moves a fixed distance, so its share of the range depends on the hidden height
    // and is divided by 300 here.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f + ScrollRect::kScrollStep / 300);
}

TEST_F(PointerTest, ASliderTakesItsValueFromWhereItIsPressedAndDragged) {
    auto track = Element("Volume", {100, 0, 200, 20});
    track->AddComponent<Image>();
    auto slider = track->AddComponent<Slider>();
    slider->SetMaxValue(10);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    Frame();

    Pointer(PointerEvent::Type::Down, 150, 10);  // a quarter of the way
    Frame();
    // The press alone sets the value, before any move or release: (150 - 100) / 200 of 10 is 2.5.
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    Pointer(PointerEvent::Type::Move, 260, 10);
    Pointer(PointerEvent::Type::Move, 900, 10);  // past the end: the maximum
    Pointer(PointerEvent::Type::Up, 900, 10);
    Frame();
    // Both moves notify although they share a frame: (260 - 100) / 200 of 10 is 8, and 900 is held
    // at 10. The release changes nothing and so adds no entry.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 8.0f, 10.0f}));

    slider->SetInteractable(false);
    // On an interactable slider this press would set 2.5 again, so the unchanged 10 shows that it
    // was ignored.
    Click(150, 10);
    EXPECT_FLOAT_EQ(slider->value(), 10);
}
