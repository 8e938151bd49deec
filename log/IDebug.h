#pragma once
// The in-game log console, drawn with the immediate-mode GUI. A host calls ShowLogUI(true)
// and then OnShow() from its GUI pass (a component's OnGUI) each frame.
//
// It shows the log system's visual log, filtered by module (tabs over the module names known
// when the console was first used) and by level, and two check boxes for file and engine-log
// output. The check boxes start unticked and are applied on every drawn frame, so showing the
// console turns file and engine-log output off until the user ticks them. The console keeps
// no copy of the log: it re-reads and re-filters the visual log every time it is drawn.
#include <string>
#include <vector>

#include "log/Log_Type.h"
#include "platform/engine/Transform.h"

namespace com::Log::plugin {

class IDebug {
public:
    static inline bool bShowLog = false;
    static inline bool bFileLog = false;     // "save to file" check box
    static inline bool bConsoleLog = false;  // "print to the engine log" check box
    static inline int nSelectIndex = 0;      // chosen module tab
    static inline int nSelectIndex_c = 0;    // chosen level tab
    static inline const std::vector<std::string> barRes_c{"All", "warning", "Info", "Error", "Debug", "Assert"};
    static inline std::vector<std::string> modelName;  // taken from ModelName() at first use
    static inline engine::Vec2 scrollPosition{};

    static void ShowLogUI(bool showLog);
    // Draws the console when it is shown; call inside a GUI pass.
    static void OnShow();

    // The drawing and filtering steps, under the names the host's other code knows them by
    // (underscored names are kept as they are spelled there).
    static void _CreateSettingUI();
    static void _CreateModelSector();
    static void __CreateConsoleUI(const std::string& sModelName);
    static void _PrintLogText(const std::string& str);
    // The visual log's lines that carry the level mark (and "[" + module + "]" unless the
    // module is "All" or ""), each followed by "\n".
    static std::string _GetLogText(log::Log_Type type, const std::string& sModelName);
    // "[Debug]", "[Info]", "[Warn]", "[Error]", "[Assert]"; "" for any other value.
    static std::string _GetLogTypeString(log::Log_Type type);

    // Back to the state at process start (the module tabs are taken again at the next use).
    static void Reset();

private:
    static void FirstUse();
    static inline bool used_ = false;
};

}  // namespace com::Log::plugin
