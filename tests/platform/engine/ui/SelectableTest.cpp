/*
 * Checks when buttons, toggles and sliders react and which events they raise. The tests call
 * Press(), the setters or ClickAt directly and queue no pointer events, and listeners record what
 * was raised. A press has to get past the component's own interactable flag and the canvas groups
 * above it, and a click at a point must first find its target by a ray. Toggles and sliders raise
 * their events on a change of value, so repeating a value stays silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PointerInput.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "tests/platform/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;
using testing_support::UiTest;

// The two kinds of change differ in timing: a removal counts at once, even during the running
// click, while an addition waits for the next click.
TEST_F(UiTest, ButtonListenersAddedOrRemovedWhileClickingTakeEffectFromTheNextClick) {
    auto button = Element("Ok", {0, 0, 100, 40})->AddComponent<Button>();
    std::vector<std::string> calls;
    // Declared before the first listener, which captures it by reference and reads it during the
    // press. By then it holds the real token assigned below.
    Event<>::Token second = 0;
    button->onClick.AddListener([&] {
        calls.push_back("first");
        button->onClick.RemoveListener(second);
        button->onClick.AddListener([&] { calls.push_back("late"); });
    });
    second = button->onClick.AddListener([&] { calls.push_back("second"); });

    Frame();
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));  // "second" was removed before its turn
    calls.clear();
    button->Press();
    // This press removes the same token again, which has no effect, and adds another "late" that
    // has to wait, so just one "late" runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(UiTest, PressReachesOnlyInteractableButtonsOutsideBlockingGroups) {
    auto panel = Element("Panel", {0, 0, 500, 500});
    auto group = panel->AddComponent<CanvasGroup>();
    auto button = Element("Ok", {10, 10, 100, 40}, panel.get())->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frame();

    struct Case {
        bool buttonInteractable, groupInteractable, groupEnabled, ignoreParents;
        int fires;
    };
    // The first case is the open one. The next two close the button's own flag and then the
    // group's, and either is enough to stop the press. In the last the group is still not
    // interactable but is disabled, so it no longer counts.
    for (const Case& c : {Case{true, true, true, false, 1}, Case{false, true, true, false, 0},
                          Case{true, false, true, false, 0}, Case{true, false, false, false, 1}}) {
        // Reset so that each case counts its own presses.
        clicks = 0;
        button->SetInteractable(c.buttonInteractable);
        group->interactable = c.groupInteractable;
        group->SetEnabled(c.groupEnabled);
        button->Press();
        EXPECT_EQ(clicks, c.fires) << c.buttonInteractable << c.groupInteractable << c.groupEnabled;
    }

    // A group that ignores its parents shields the button from the blocking outer group.
    group->SetEnabled(true);
    group->interactable = false;
    auto inner = Element("Inner", {0, 0, 200, 200}, panel.get());
    auto innerGroup = inner->AddComponent<CanvasGroup>();
    // The search for blocking groups goes up from the button and ends at this group, so the
    // panel's flag is not reached. The first button sits directly under the panel and stays
    // blocked.
    innerGroup->ignoreParentGroups = true;
    auto shielded = Element("Shielded", {0, 0, 50, 50}, inner.get())->AddComponent<Button>();
    EXPECT_TRUE(shielded->IsInteractable());
    EXPECT_FALSE(button->IsInteractable());

    // onClick raised by code ignores interactability, as scripts expect.
    clicks = 0;
    // The outer group still blocks this button, so Press() would not have raised the event here.
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ClickAtAPointPressesTheTopmostButtonUnlessAGroupStopsRaysOrInteraction) {
    auto back = Element("Back", {0, 0, 400, 400});
    back->AddComponent<Image>();
    auto backButton = back->AddComponent<Button>();
    // Made after Back under the same parent, so it lies on top where the two overlap.
    auto front = Element("Front", {100, 100, 100, 100});
    front->AddComponent<Image>();
    auto frontButton = front->AddComponent<Button>();
    auto label = Element("Label", {0, 40, 50, 20}, front.get());  // screen (100, 140) to (150, 160)
    label->AddComponent<Image>();
    int backClicks = 0, frontClicks = 0;
    backButton->onClick.AddListener([&] { ++backClicks; });
    frontButton->onClick.AddListener([&] { ++frontClicks; });
    Frame();

    EXPECT_EQ(RaycastAt({120, 150})->sceneObject().Name(), "Label");
    // x = 180 is past the label's right edge at 150 but still inside Front, which ends at 200.
    EXPECT_EQ(RaycastAt({180, 150})->sceneObject().Name(), "Front");
    EXPECT_TRUE(ClickAt({120, 150}));  // the label has no button: its parent's is pressed
    EXPECT_EQ(frontClicks, 1);
    EXPECT_TRUE(ClickAt({50, 50}));
    EXPECT_EQ(backClicks, 1);
    // Back ends at 400, so the ray meets nothing and the click reports false.
    EXPECT_FALSE(ClickAt({450, 450}));

    auto group = front->AddComponent<CanvasGroup>();
    group->interactable = false;  // still catches the ray, so nothing behind is pressed
    EXPECT_FALSE(ClickAt({150, 150}));
    // Back lies under this point too, so a click that fell through would have made the sum 3.
    EXPECT_EQ(frontClicks + backClicks, 2);
    // The group is still not interactable, but now Front and its label are left out of the ray
    // test altogether.
    group->blocksRaycasts = false;  // rays pass through to the back button
    EXPECT_TRUE(ClickAt({150, 150}));
    EXPECT_EQ(backClicks, 2);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(UiTest, ToggleNotifiesOnlyOnChangesAndAGroupKeepsOneOn) {
    auto groupObject = Element("Tabs", {0, 0, 300, 50});
    auto group = groupObject->AddComponent<ToggleGroup>();
    auto a = Element("A", {0, 0, 100, 50}, groupObject.get())->AddComponent<Toggle>();
    auto b = Element("B", {100, 0, 100, 50}, groupObject.get())->AddComponent<Toggle>();
    std::vector<std::string> events;
    a->onValueChanged.AddListener([&](bool on) { events.push_back(std::string("a=") + (on ? "1" : "0")); });
    b->onValueChanged.AddListener([&](bool on) { events.push_back(std::string("b=") + (on ? "1" : "0")); });
    Frame();

    a->SetIsOn(true);
    a->SetIsOn(true);
    b->SetIsOnWithoutNotify(false);
    // The second SetIsOn(true) changes nothing, and b was already off, so one event remains.
    EXPECT_EQ(events, (std::vector<std::string>{"a=1"}));

    a->SetGroup(group);
    b->SetGroup(group);
    // Cleared so that the next check sees just what the press causes.
    events.clear();
    b->Press();
    // The toggle going off reports before the one coming on, so a listener for b=1 has already
    // been told that a is off.
    EXPECT_EQ(events, (std::vector<std::string>{"a=0", "b=1"}));
    EXPECT_FALSE(b->Press());  // the one that is on stays on
    EXPECT_TRUE(b->isOn());
    group->allowSwitchOff = true;
    // With allowSwitchOff the last toggle may go off as well, which leaves the group with none on.
    EXPECT_TRUE(b->Press());
    EXPECT_FALSE(group->AnyTogglesOn());

    b->SetInteractable(false);
    events.clear();
    // b is off and the group would let it go on, so the flag alone refuses this press.
    EXPECT_FALSE(b->Press());
    EXPECT_TRUE(events.empty());
}

TEST_F(UiTest, SliderKeepsItsValueInRangeAndNotifiesOnlyOnChanges) {
    auto slider = Element("Volume", {0, 0, 200, 20})->AddComponent<Slider>();
    std::vector<float> events;
    slider->onValueChanged.AddListener([&](float v) { events.push_back(v); });
    slider->SetMaxValue(10);

    struct Case {
        float set;
        bool whole;
        float expect;
    };
    // The cases run in order on one slider: -3 and 12 are held at the ends 0 and 10, and whole
    // numbers round to the nearest, 5.4 to 5 and 5.6 to 6. The last case leaves the value at 6
    // with whole numbers on, which the steps below rely on.
    for (const Case& c :
         {Case{5.4f, false, 5.4f}, Case{-3, false, 0}, Case{12, false, 10}, Case{5.4f, true, 5}, Case{5.6f, true, 6}}) {
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expect) << c.set;
    }
    events.clear();
    slider->SetValue(6.2f);  // rounds to the value it already has
    EXPECT_TRUE(events.empty());
    slider->SetMaxValue(4);  // the range shrinks under the value: it moves, and says so
    EXPECT_EQ(events, std::vector<float>{4});
    // The value 4 is now the top of the range 0 to 4.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    slider->SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 2);
    slider->SetValueWithoutNotify(3);
    // Half of the range gave 2 and an event. The 3 set without notifying is missing from the list.
    EXPECT_EQ(events, (std::vector<float>{4, 2}));
}
