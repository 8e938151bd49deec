#pragma once
// The UI test engine (manual clock, a root canvas over a 1000 x 500 screen) with the
// interface's components known by name and every log line kept.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/ui/UiComponents.h"
#include "tests/platform/engine/ui/UiFixture.h"
#include "ui/InterfaceComponents.h"

namespace testing_support {

class WidgetTest : public UiTest {
protected:
    WidgetTest() {
        engine::ui::RegisterComponents();
        corvane::ui::RegisterInterfaceComponents();
        eng->log().messageReceived.AddListener(
            [this](const std::string& text, const std::string&, engine::LogType type) {
                lines.push_back({type, text});
            });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    int Count(engine::LogType type, const std::string& text) const {
        int n = 0;
        for (auto& [t, s] : lines) n += t == type && s == text;
        return n;
    }
    std::vector<std::pair<engine::LogType, std::string>> lines;
};

}  // namespace testing_support
