/*
 * Checks when injected keys, text and mouse moves become visible to game code and how long they
 * stay. Injections wait for the next Frame, which advances the clock and steps the engine. A
 * KeyWatcher then records once per Update what it sees of the Space key, so each element of an
 * expected list stands for one frame. The last two tests need no engine and check key names and
 * refused codes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "tests/platform/engine/device/DeviceFixture.h"

using namespace engine;
using ::testing::ElementsAre;
using testing_support::DeviceTest;

namespace {

// Writes down, at each Update, what it sees of one key: "d" down, "h" held, "u" up.
class KeyWatcher : public Component {
public:
    KeyWatcher(KeyCode key, std::vector<std::string>* seen) : key_(key), seen_(seen) {}
    // Reads the input of the current engine as game code would. The letters are added in a fixed
    // order, so a release and a new press seen together read "dhu". A frame with nothing to see
    // adds "-", which keeps one entry per frame.
    void Update() override {
        const Input& in = Engine::Current().input();
        std::string s;
        if (in.GetKeyDown(key_)) s += "d";
        if (in.GetKey(key_)) s += "h";
        if (in.GetKeyUp(key_)) s += "u";
        seen_->push_back(s.empty() ? "-" : s);
    }

private:
    KeyCode key_;
    std::vector<std::string>* seen_;
};

class InputTest : public DeviceTest {
protected:
    // The base class has built the engine and seen is constructed before this body runs, so the
    // watcher may keep its address.
    InputTest() { SceneObject::Create("Watcher")->AddComponent<KeyWatcher>(KeyCode::Space, &seen); }
    Input& input() { return eng->input(); }
    std::vector<std::string> seen;
};

}  // namespace

TEST_F(InputTest, APressIsDownAtTheNextFrameAndUpTheFrameAfter) {
    Frame();
    input().PressKey(KeyCode::Space);
    EXPECT_FALSE(input().GetKey(KeyCode::Space));  // not inside the call
    Frame();
    Frame();
    Frame();
    // The first frame ran before the press. The third sees the key go up although nobody released
    // it: PressKey is a whole tap, not a hold.
    EXPECT_THAT(seen, ElementsAre("-", "dh", "u", "-"));
}

TEST_F(InputTest, AHeldKeyStaysDownUntilReleased) {
    input().HoldKey(KeyCode::Space);
    Frame();
    Frame();
    Frame();
    input().ReleaseKey(KeyCode::Space);
    Frame();
    Frame();
    EXPECT_THAT(seen, ElementsAre("dh", "h", "h", "u", "-"));
}

TEST_F(InputTest, InjectionsOfOneFrameCombineAsADeviceWouldReportThem) {
    input().PressKey(KeyCode::Space);
    input().PressKey(KeyCode::Space);  // twice in one frame: one press
    Frame();
    input().PressKey(KeyCode::Space);  // again while the first is still down: a second tap
    Frame();
    Frame();
    input().PressKey(KeyCode::Space);
    input().ReleaseKey(KeyCode::Space);  // a tap shorter than a frame
    Frame();
    Frame();
    input().PressKey(KeyCode::Space);
    Frame();
    input().HoldKey(KeyCode::Space);  // holding keeps the pressed key down
    Frame();
    Frame();
    // Frame by frame: two presses merge into "dh"; the second tap gives "dhu", the end of the
    // first and the start of the next at once, and then its own "u"; a press and release before
    // one frame give "du", never held; a quiet frame follows; the last press gives "dh", and the
    // hold carries it on as "h" with no second down.
    EXPECT_THAT(seen, ElementsAre("dh", "dhu", "u", "du", "-", "dh", "h", "h"));
}

TEST_F(InputTest, KeysAreIndependentAndMouseButtonsAreTheMouseKeys) {
    input().PressKey(KeyCode::A);
    input().HoldKey(KeyCode::Mouse1);
    Frame();
    EXPECT_TRUE(input().GetKeyDown(KeyCode::A));
    EXPECT_FALSE(input().GetKey(KeyCode::B));
    EXPECT_TRUE(input().GetMouseButtonDown(1));
    EXPECT_FALSE(input().GetMouseButton(0));
    EXPECT_FALSE(input().GetMouseButton(7));
    EXPECT_TRUE(input().anyKeyDown());
    Frame();
    EXPECT_TRUE(input().GetKeyUp(KeyCode::A));
    EXPECT_TRUE(input().GetMouseButton(1));
    EXPECT_FALSE(input().GetMouseButtonDown(1));
    EXPECT_TRUE(input().anyKey());
    EXPECT_FALSE(input().anyKeyDown());
    // None does not stand for any key: it reads as not held even while Mouse1 is down.
    EXPECT_FALSE(input().GetKey(KeyCode::None));
}

TEST_F(InputTest, TypedTextAndMousePositionArriveAtTheNextFrame) {
    input().TypeText("ab");
    input().TypeText("汉");
    input().SetMousePosition({10, 20, 0});
    EXPECT_EQ(input().inputString(), "");
    EXPECT_EQ(input().mousePosition(), (Vec3{0, 0, 0}));
    Frame();
    EXPECT_EQ(input().inputString(), "ab汉");
    EXPECT_EQ(input().mousePosition(), (Vec3{10, 20, 0}));
    Frame();
    EXPECT_EQ(input().inputString(), "");                   // typed text lasts one frame
    EXPECT_EQ(input().mousePosition(), (Vec3{10, 20, 0}));  // the position stays
}

TEST(KeyCodeNames, EveryKeyNameParsesBackAndUnknownNamesAreRejected) {
    for (size_t i = 0; i < kKeyCodeCount; ++i) {
        KeyCode key = static_cast<KeyCode>(i);
        // Count is no real key, so a result left unwritten would fail the comparison.
        KeyCode out = KeyCode::Count;
        ASSERT_TRUE(ParseKeyCode(KeyCodeName(key), out)) << i;
        EXPECT_EQ(out, key);
    }
    EXPECT_STREQ(KeyCodeName(KeyCode::F12), "F12");
    EXPECT_STREQ(KeyCodeName(KeyCode::Alpha0), "Alpha0");
    KeyCode out = KeyCode::A;
    // Key names must match in case, unlike the platform names, and a refused name leaves the
    // result as it was.
    EXPECT_FALSE(ParseKeyCode("space", out));
    EXPECT_FALSE(ParseKeyCode("Count", out));
    EXPECT_EQ(out, KeyCode::A);
}

TEST(InputInjection, RejectsCodesThatAreNoKey) {
    Input input;
    EXPECT_THROW(input.PressKey(KeyCode::None), std::invalid_argument);
    EXPECT_THROW(input.HoldKey(KeyCode::Count), std::invalid_argument);
}
