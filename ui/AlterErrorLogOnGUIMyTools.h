#pragma once
// The error overlay: collects every error and exception the engine logs (message, then its
// stack trace on the next line) and, when the build enables it (m_IsEnableOn), pops up a red
// console window over the game for a tester to screenshot for the developers.
//
// The window opens at the first error or exception and at every later one; "关闭" closes it,
// "清除" empties the list and keeps it open. Warnings, assertions and plain messages are never
// collected. Entries accumulate whether or not the overlay is enabled, without limit, until
// cleared. The window sits at (0, 300), as wide as the screen and half as high (the screen size
// when the component is made), and cannot be dragged.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/gui/Rect.h"

class AlterErrorLogOnGUIMyTools : public engine::Component {
public:
    static constexpr int kWindowId = 0;
    static constexpr int kEntryMaxLength = 500;
    static constexpr int kEntryFontSize = 30;
    static constexpr int kButtonFontSize = 31;

    AlterErrorLogOnGUIMyTools();

    static inline AlterErrorLogOnGUIMyTools* instance = nullptr;

    std::vector<std::string> m_logEntries;
    bool m_IsVisible = false;
    bool m_IsEnableOn = false;
    engine::gui::Rect m_WindowRect;
    engine::Vec2 m_scrollPositionText{};

    void OnEnable() override;
    void OnGUI() override;
    void OnDestroy() override;

    // The engine's log notification: errors and exceptions open the window and are kept.
    void HandleLog(const std::string& message, const std::string& stackTrace, engine::LogType type);

    // m_IsEnableOn
    void ReadFields(const engine::ComponentFields& fields) override;

private:
    void DrawConsole();
    bool subscribed_ = false;
    uint64_t token_ = 0;
};
