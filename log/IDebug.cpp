/*
 * Draws the log console and filters the visual log for it. OnShow draws the check boxes, passes
 * their values to LogSystem, then draws the module tabs; the chosen module name goes on to the
 * level tabs, which pick the lines shown in one scrolling label. Ticks, tab choices and scroll
 * position live in static fields between frames, since each GUI call takes the old value and
 * returns the new one.
 */
#include "log/IDebug.h"

#include <string_view>

#include "log/LogSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/gui/Gui.h"

namespace com::Log::plugin {

namespace {

using engine::gui::LayoutOptions;

// Calls `keep` on each line of the visual log (split at "\n"; the empty piece after the
// final "\n" is not a line) and returns the kept lines, each followed by "\n".
template <class Keep>
std::string FilterLines(const std::string& log, Keep keep) {
    std::string out;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        std::string_view line(log.data() + start, end - start);
        if (keep(line)) {
            out += line;
            out += '\n';
        }
        // For "a\nb" the last piece ends at 3, so start becomes 4 and the loop stops.
        start = end + 1;
    }
    return out;
}

engine::gui::Gui& TheGui() { return engine::Engine::Current().gui(); }

}  // namespace

void IDebug::FirstUse() {
    if (used_) return;
    used_ = true;
    modelName = LogSystem::ModelName();
}

void IDebug::ShowLogUI(bool showLog) {
    FirstUse();
    bShowLog = showLog;
}

void IDebug::OnShow() {
    FirstUse();
    if (!bShowLog) return;
    _CreateSettingUI();
    // Applied after drawing, so a click counts from this frame on. While the console is hidden
    // this is not reached and LogSystem keeps the last values.
    LogSystem::FileLogFlag(bFileLog);
    LogSystem::ConsoleLogFlag(bConsoleLog);
    _CreateModelSector();
}

void IDebug::_CreateSettingUI() {
    auto& gui = TheGui();
    gui.BeginVertical(LayoutOptions::Size(400, 50));
    bFileLog = gui.LayoutToggle(bFileLog, "日志保存到文件");
    bConsoleLog = gui.LayoutToggle(bConsoleLog, "日志打印到控制台");
    gui.EndVertical();
}

void IDebug::_CreateModelSector() {
    nSelectIndex = TheGui().LayoutToolbar(nSelectIndex, modelName, LayoutOptions::Size(300, 20));
    // An index outside the tabs gives "", which the filters take as every module.
    bool valid = nSelectIndex >= 0 && nSelectIndex < static_cast<int>(modelName.size());
    __CreateConsoleUI(valid ? modelName[nSelectIndex] : std::string());
}

void IDebug::__CreateConsoleUI(const std::string& sModelName) {
    auto& gui = TheGui();
    nSelectIndex_c = gui.LayoutToolbar(nSelectIndex_c, barRes_c, LayoutOptions::Size(gui.screenWidth(), 20));
    // Same order as barRes_c without its leading "All", hence the minus one below: tab 3, "Error",
    // reads entry 2.
    static constexpr log::Log_Type kTabLevels[] = {log::Log_Type::LT_Warn, log::Log_Type::LT_Info,
                                                   log::Log_Type::LT_Error, log::Log_Type::LT_Debug,
                                                   log::Log_Type::LT_Assert};
    if (nSelectIndex_c == 0) {
        const std::string& visual = LogSystem::StrLogInfo;
        if (!LogSystem::PrintLog || visual.empty() || !bShowLog) return;
        // Here the name matches anywhere in a line, without brackets: "Res" also keeps "[ResMgr]"
        // lines, which the level tabs would drop.
        bool everyLine = sModelName.empty() || sModelName == "All";
        _PrintLogText(FilterLines(visual, [&](std::string_view line) {
            return everyLine || line.find(sModelName) != std::string_view::npos;
        }));
    } else if (nSelectIndex_c >= 1 && nSelectIndex_c <= 5) {
        _PrintLogText(_GetLogText(kTabLevels[nSelectIndex_c - 1], sModelName));
    }
}

std::string IDebug::_GetLogText(log::Log_Type type, const std::string& sModelName) {
    std::string mark = _GetLogTypeString(type);
    std::string module = sModelName.empty() || sModelName == "All" ? std::string() : "[" + sModelName + "]";
    // Matching is per line, so an exception's text, stored on a line of its own without a mark,
    // normally drops out here.
    return FilterLines(LogSystem::StrLogInfo, [&](std::string_view line) {
        return line.find(mark) != std::string_view::npos &&
               (module.empty() || line.find(module) != std::string_view::npos);
    });
}

std::string IDebug::_GetLogTypeString(log::Log_Type type) {
    switch (type) {
        case log::Log_Type::LT_Debug:
            return "[Debug]";
        case log::Log_Type::LT_Info:
            return "[Info]";
        case log::Log_Type::LT_Warn:
            return "[Warn]";
        case log::Log_Type::LT_Error:
            return "[Error]";
        case log::Log_Type::LT_Assert:
            return "[Assert]";
    }
    // An empty mark is found in every line, so such a level would filter by module alone.
    return "";
}

void IDebug::_PrintLogText(const std::string& str) {
    auto& gui = TheGui();
    scrollPosition =
        gui.LayoutBeginScrollView(scrollPosition, LayoutOptions::Size(gui.screenWidth(), gui.screenHeight() - 60));
    gui.LayoutLabel(str);
    gui.EndScrollView();
}

void IDebug::Reset() {
    // LogSystem's own output switches stay as last applied.
    bShowLog = bFileLog = bConsoleLog = false;
    nSelectIndex = nSelectIndex_c = 0;
    modelName.clear();
    scrollPosition = {};
    used_ = false;
}

}  // namespace com::Log::plugin
