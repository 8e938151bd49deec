/*
 * Drives the log console through engine frames: a host component calls the console's draw routine
 * in its GUI pass, and the tests read back the recorded elements. Log lines and ShowLogUI set the
 * scene, then a Pass draws it. A press on a tab or box shows its effect in the Pass that follows,
 * so a test runs one before it checks the result. The last test skips the drawing and calls the
 * text filter directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/IDebug.h"
#include "log/LogSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/gui/Gui.h"
#include "platform/engine/gui/RecordingBackend.h"
#include "tests/log/LogFixture.h"

using com::Log::plugin::IDebug;
using com::Log::plugin::Log_Type;
using com::Log::plugin::LogSystem;
using engine::gui::ElementKind;
using testing_support::LogTest;

namespace {

// A host component that draws the console in its GUI pass.
class ConsoleHost : public engine::Component {
public:
    void OnGUI() override { IDebug::OnShow(); }
};

class ConsoleTest : public LogTest {
protected:
    // The base constructor runs first and has started the engine by now, so the host is in place
    // before the first Pass.
    ConsoleTest() { engine::SceneObject::Create("Console")->AddComponent<ConsoleHost>(); }
    // Steps one frame of a 60th of a second. The clock moves too, so lines logged after a Pass no
    // longer carry kStamp.
    void Pass() {
        clock->Advance(1.0 / 60);
        eng->Step();
    }
    engine::gui::RecordingBackend& rec() { return eng->gui().recording(); }
    // The text the console shows (its one label), or "" when it shows none.
    std::string Shown() {
        auto labels = rec().OfKind(ElementKind::Label);
        EXPECT_LE(labels.size(), 1u);
        return labels.empty() ? std::string() : labels[0].text;
    }
    std::vector<std::string> Tabs() {
        std::vector<std::string> tabs;
        // Both bars end up in one list, modules first and then levels.
        for (auto& e : rec().OfKind(ElementKind::ToolbarButton)) tabs.push_back(e.text);
        return tabs;
    }
    // Some lines of two modules, one untagged line naming a module, one late module.
    void LogSample() {
        // The five lines share one instant, but their texts differ, so none is dropped as a
        // repeat. Log them before the first Pass if the result is compared with Line(), which
        // expects the starting time.
        LogSystem::InfoT("ResMgr", "loaded");
        LogSystem::ErrorT("ResMgr", "failed");
        LogSystem::Error("plain ResMgr mention");
        LogSystem::ErrorT("Net", "down");
        LogSystem::WarnT("Net", "slow");
    }
    std::string Line(const std::string& rest) { return std::string(kStamp) + rest + "\n"; }
};

}  // namespace

TEST_F(ConsoleTest, NothingIsDrawnOrSwitchedUntilTheConsoleIsShown) {
    Pass();
    EXPECT_TRUE(rec().elements().empty());
    // The host already calls OnShow here, so a hidden console must leave both switches alone.
    EXPECT_TRUE(LogSystem::bEnableFileLog);
    EXPECT_TRUE(LogSystem::bEnableConsoleLog);
}

TEST_F(ConsoleTest, ShowingTheConsoleTurnsFileAndEngineLogOutputOffUntilTheBoxesAreTicked) {
    LogSystem::Info("before");
    ASSERT_EQ(FileLines().size(), 1u);
    IDebug::ShowLogUI(true);
    Pass();
    EXPECT_FALSE(LogSystem::bEnableFileLog);
    EXPECT_FALSE(LogSystem::bEnableConsoleLog);
    size_t engineLines = engineLog.size();
    clock->Advance(1);
    LogSystem::Info("while shown");
    EXPECT_EQ(FileLines().size(), 1u);
    EXPECT_EQ(engineLog.size(), engineLines);
    EXPECT_EQ(VisualLines().size(), 2u);  // the visual log still fills

    rec().Press("日志保存到文件");
    Pass();
    EXPECT_TRUE(IDebug::bFileLog);
    EXPECT_TRUE(LogSystem::bEnableFileLog);
    // Each box drives its own switch: ticking the file box leaves the engine log off.
    EXPECT_FALSE(LogSystem::bEnableConsoleLog);
    rec().Press("日志打印到控制台");
    Pass();
    EXPECT_TRUE(LogSystem::bEnableConsoleLog);
    clock->Advance(1);
    LogSystem::Info("ticked");
    // These are "before" and "ticked". The line logged while the box was off is not written later.
    EXPECT_EQ(FileLines().size(), 2u);
    EXPECT_EQ(engineLog.size(), engineLines + 1);
}

TEST_F(ConsoleTest, TheModuleTabFiltersTheAllTabByNameAndTheLevelTabsByMarkAndBracketedName) {
    LogSample();
    IDebug::ShowLogUI(true);
    Pass();
    // Three module tabs, then six level tabs. "All" heads both bars, and the level tab "warning"
    // stands for the mark [Warn].
    EXPECT_EQ(Tabs(),
              (std::vector<std::string>{"All", "ResMgr", "Net", "All", "warning", "Info", "Error", "Debug", "Assert"}));
    EXPECT_EQ(Shown(), LogSystem::StrLogInfo);  // "All" and "All": every line

    // With the level still on "All", the name is looked for anywhere in the line, so the untagged
    // line that mentions it stays.
    rec().Press("ResMgr");
    Pass();
    EXPECT_EQ(Shown(),
              Line("[ResMgr][Info]:loaded") + Line("[ResMgr][Error]:failed") + Line("[Error]:plain ResMgr mention"));
    // A level tab asks for [ResMgr] and [Error] together, which drops the untagged mention.
    rec().Press("Error");
    Pass();
    EXPECT_EQ(Shown(), Line("[ResMgr][Error]:failed"));
    rec().Press("warning");
    Pass();
    EXPECT_EQ(Shown(), "");
    // The level choice outlives a change of module: still on "warning", Net gives its one [Warn]
    // line.
    rec().Press("Net");
    Pass();
    EXPECT_EQ(Shown(), Line("[Net][Warn]:slow"));
}

TEST_F(ConsoleTest, AModuleThatLogsFirstAfterTheConsoleWasFirstUsedHasNoTab) {
    LogSystem::InfoT("ResMgr", "early");
    IDebug::ShowLogUI(false);  // the first use, though nothing is shown
    LogSystem::InfoT("Late", "late");
    IDebug::ShowLogUI(true);
    Pass();
    // The console took its names at the ShowLogUI(false) call, while the log system's own list
    // goes on growing.
    EXPECT_EQ(IDebug::modelName, (std::vector<std::string>{"All", "ResMgr"}));
    EXPECT_EQ(rec().Find("Late", ElementKind::ToolbarButton), nullptr);
    EXPECT_EQ(LogSystem::ModelName().back(), "Late");
}

TEST_F(ConsoleTest, TheAllTabShowsNothingWithoutPrintLogOrAnEmptyLog) {
    IDebug::ShowLogUI(true);
    Pass();
    EXPECT_EQ(rec().OfKind(ElementKind::Label).size(), 0u);  // empty visual log
    LogSample();
    // Set after the lines were stored, so the missing label comes from the switch. Turning it back
    // on shows the stored text again.
    LogSystem::PrintLog = false;
    Pass();
    EXPECT_EQ(rec().OfKind(ElementKind::Label).size(), 0u);
    LogSystem::PrintLog = true;
    Pass();
    EXPECT_EQ(rec().OfKind(ElementKind::Label).size(), 1u);
}

TEST_F(ConsoleTest, TheLayoutIsTheSettingsBlockTheModuleBarTheLevelBarAndAScrolledText) {
    LogSample();
    IDebug::ShowLogUI(true);
    Pass();
    auto bars = rec().OfKind(ElementKind::Toolbar);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].rect.w, 300);
    EXPECT_EQ(bars[0].rect.h, 20);
    EXPECT_EQ(bars[1].rect.w, eng->gui().screenWidth());
    auto toggles = rec().OfKind(ElementKind::Toggle);
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(toggles[0].text, "日志保存到文件");
    EXPECT_GT(toggles[1].rect.y, toggles[0].rect.y);  // one above the other
    EXPECT_GE(bars[0].rect.y, 50);                    // the bars start below the 50 high settings block
    auto views = rec().OfKind(ElementKind::ScrollView);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].rect.w, eng->gui().screenWidth());
    EXPECT_EQ(views[0].rect.h, eng->gui().screenHeight() - 60);
}

TEST_F(ConsoleTest, LevelFilteringWithoutAModuleKeepsTheLevelMarkOnly) {
    LogSample();
    EXPECT_EQ(IDebug::_GetLogText(Log_Type::LT_Error, ""),
              Line("[ResMgr][Error]:failed") + Line("[Error]:plain ResMgr mention") + Line("[Net][Error]:down"));
    EXPECT_EQ(IDebug::_GetLogText(Log_Type::LT_Error, "All"), IDebug::_GetLogText(Log_Type::LT_Error, ""));
    // Net logged an error and a warning but no info line: level and module must both match.
    EXPECT_EQ(IDebug::_GetLogText(Log_Type::LT_Info, "Net"), "");
    EXPECT_EQ(IDebug::_GetLogTypeString(static_cast<Log_Type>(7)), "");
    EXPECT_EQ(IDebug::_GetLogTypeString(Log_Type::LT_Warn), "[Warn]");
}
