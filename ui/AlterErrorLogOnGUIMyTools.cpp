/*
 * Feeds the engine's log messages into a list and draws that list as an immediate-mode window.
 * OnEnable subscribes HandleLog, which stores entries and raises m_IsVisible; OnGUI draws while
 * that flag and m_IsEnableOn are both set, and the buttons in DrawConsole empty the list or lower
 * the flag again. OnDestroy ends the subscription.
 */
#include "ui/AlterErrorLogOnGUIMyTools.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/gui/Gui.h"

namespace {
using engine::gui::LayoutOptions;
}

AlterErrorLogOnGUIMyTools::AlterErrorLogOnGUIMyTools() {
    auto& gui = engine::Engine::Current().gui();
    m_WindowRect = {0, 300, gui.screenWidth(), gui.screenHeight() / 2};
}

void AlterErrorLogOnGUIMyTools::OnEnable() {
    // Enabling again must not subscribe a second time, or each error would be listed twice.
    if (subscribed_) return;
    subscribed_ = true;
    instance = this;
    token_ = engine::Engine::Current().log().messageReceived.AddListener(
        [this](const std::string& message, const std::string& stack, engine::LogType type) {
            HandleLog(message, stack, type);
        });
}

void AlterErrorLogOnGUIMyTools::OnDestroy() {
    // The listener holds `this`, so it has to go before the object does; TryCurrent covers an
    // engine that is already gone.
    if (subscribed_)
        if (auto* eng = engine::Engine::TryCurrent()) eng->log().messageReceived.RemoveListener(token_);
    subscribed_ = false;
    // A component enabled later may have taken `instance` over, and then keeps it.
    if (instance == this) instance = nullptr;
}

void AlterErrorLogOnGUIMyTools::HandleLog(const std::string& message, const std::string& stackTrace,
                                          engine::LogType type) {
    if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
    m_IsVisible = true;
    m_logEntries.push_back(message + "\n" + stackTrace);
}

void AlterErrorLogOnGUIMyTools::OnGUI() {
    if (!m_IsEnableOn || !m_IsVisible) return;
    m_WindowRect = engine::Engine::Current().gui().Window(
        kWindowId, m_WindowRect, [this](int) { DrawConsole(); }, "Console");
}

void AlterErrorLogOnGUIMyTools::DrawConsole() {
    auto& gui = engine::Engine::Current().gui();
    gui.BeginHorizontal();
    // Emptied before the loop below walks the list, so the entries vanish in this same pass.
    if (gui.LayoutButton("清除", LayoutOptions::Size(200, 100))) m_logEntries.clear();
    if (gui.LayoutButton("关闭", LayoutOptions::Size(200, 100))) m_IsVisible = false;
    // The result is ignored: this button only shows the notice asking for a screenshot.
    gui.LayoutButton("程序出现了BUG，请将该界面截图给程序员进行修复！", LayoutOptions::Size(800, 100));
    gui.EndHorizontal();

    m_scrollPositionText = gui.LayoutBeginScrollView(m_scrollPositionText);
    gui.skin().button.fontSize = kButtonFontSize;  // the buttons take it from the next pass on
    // The size lives in the GUI's skin, not in this window, so it is put back after the loop.
    const int areaFont = gui.skin().textArea.fontSize;
    gui.skin().textArea.fontSize = kEntryFontSize;
    for (const std::string& entry : m_logEntries) {
        const engine::ui::Color saved = gui.contentColor();
        gui.SetContentColor(engine::ui::Color::Red());
        gui.LayoutTextArea(entry, kEntryMaxLength);
        gui.SetContentColor(saved);
    }
    gui.skin().textArea.fontSize = areaFont;
    gui.EndScrollView();
}

void AlterErrorLogOnGUIMyTools::ReadFields(const engine::ComponentFields& f) {
    m_IsEnableOn = f.Get<bool>("m_IsEnableOn", m_IsEnableOn);
}
