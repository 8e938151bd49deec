/*
 * Checks how the frame loop treats screenshot requests with and without a renderer. A fake
 * renderer lists the calls it gets, a log listener gathers error lines, and the tests compare both
 * after stepping an engine on a manual clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/FrameRenderer.h"

namespace {

// Writes down what the frame loop asks of it; a path starting with "bad" fails.
class FakeRenderer : public engine::render::FrameRenderer {
public:
    std::vector<std::string> calls;
    void RenderFrame() override { calls.push_back("render"); }
    std::string SavePng(const std::string& path) override {
        calls.push_back("save " + path);
        // Searching back from position 0 can match only at the start, so this is a prefix test. An
        // empty string means success and other text is the reason for failure.
        return path.rfind("bad", 0) == 0 ? "disk full" : "";
    }
};

struct Errors {
    explicit Errors(engine::Engine& e) {
        // The listener captures this object's address, so the object must stay where it was made
        // while messages can arrive.
        e.log().messageReceived.AddListener([this](const std::string& text, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) lines.push_back(text);
        });
    }
    std::vector<std::string> lines;
};

engine::EngineOptions Manual() {
    engine::EngineOptions o;
    o.clock = std::make_shared<engine::ManualClock>();
    return o;
}

}  // namespace

TEST(ScreenshotTest, WithoutARendererAFrameDrawsNothingAndAScreenshotIsAnErrorNamingTheFile) {
    engine::Engine eng(Manual());
    Errors errors(eng);
    eng.Step();
    EXPECT_EQ(eng.renderer(), nullptr);
    eng.CaptureScreenshot("shot.png");
    eng.Step();
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0], "screenshot \"shot.png\" was not saved: this run draws nothing (no renderer is set)");
}

TEST(ScreenshotTest, AScreenshotIsSavedAfterTheFrameIsDrawnAndTheFactoryMakesTheRendererOnce) {
    engine::Engine eng(Manual());
    Errors errors(eng);
    auto fake = std::make_shared<FakeRenderer>();
    int made = 0;
    eng.SetRendererFactory([&]() -> std::shared_ptr<engine::render::FrameRenderer> {
        ++made;
        return fake;
    });
    eng.Step();
    EXPECT_EQ(made, 0);  // nothing asked for a picture: nothing is drawn
    EXPECT_TRUE(fake->calls.empty());

    eng.CaptureScreenshot("a.png");
    eng.CaptureScreenshot("bad.png");
    eng.Step();
    eng.Step();
    EXPECT_EQ(made, 1);
    // One drawing serves both requests of the first frame, in the order they were made. The second
    // frame draws again because a renderer now exists, but saves nothing, since requests are used
    // up.
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"render", "save a.png", "save bad.png", "render"}));
    EXPECT_EQ(errors.lines, (std::vector<std::string>{"screenshot \"bad.png\" was not saved: disk full"}));
}
