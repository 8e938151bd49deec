#pragma once
// The state and the standard output of the log system. A finished log line goes through the
// output hook `OnOutput`, by default LogSystemOutputDelegationFun, to up to three outputs:
//   - the visual log `StrLogInfo` (the log console shows it), trimmed when it grows too long;
//   - the log file, one per run, "<file time>Log.txt" in the persistent data directory (the
//     app container's "Documents" directory on the iPhone player), each line flushed at once;
//   - the engine log (warnings as warnings, errors as errors or as their exception).
// A line that repeats the previous one exactly (same 0.1 ms time stamp, same text) is dropped.
//
// Lengths of the visual log are characters counted in UTF-16 units (Utf16.h); a trim never
// cuts inside a character.
//
// The file is opened once, at the first line or entry point used while an engine is running
// (before that there is no data directory to put it in), and stays open for the run; it is
// closed when the process ends (or by Reset). If it cannot be opened, file output is skipped
// silently for the rest of the run: logging never fails because of the file.
//
// Everything is static and main-thread only; nothing is locked.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "log/Log_Flag.h"
#include "log/Log_Type.h"
#include "platform/io/FileStream.h"

namespace com::Log::plugin::log {

// (level, finished line text, exception or null)
using LogSystemOutputDelegation = std::function<void(Log_Type, const std::string&, const std::exception*)>;

class BaseLogSystem {
public:
    static inline Log_Flag flag = Log_Flag::Debug;  // output mask; see CheckFlag
    static inline int VisualLogMaxLen = 8192;       // visual log length above which it is trimmed
    static inline int VisualLogMinLen = 2048;       // characters kept after a trim
    static inline bool bEnableFileLog = true;
    static inline bool bEnableConsoleLog = true;
    static inline std::unique_ptr<engine::io::FileStream> streamWriter;  // null when not open
    static inline bool PrintLog = true;                                  // false: only errors reach the engine log
    static inline bool IsEditor = true;                                  // engine-log output allowed
    static inline std::string StrLogPath;                                // the log file's full path
    static inline std::string StrLogInfo;                                // the visual log
    static inline std::vector<std::string> StrModelName;                 // module names in first-use order
    static inline std::string LastMsg;                                   // the last line that was output

    static void EnableFileLog(bool bEnable) { bEnableFileLog = bEnable; }
    static void EnableConsoleLog(bool bEnable) { bEnableConsoleLog = bEnable; }
    // True when every bit of `f` is set in `flag`.
    static bool CheckFlag(Log_Flag f) { return (flag & f) == f; }
    // The current local time as "[yyyy-MM-dd HH:mm:ss:ffff]".
    static std::string GetCurDateTime();
    // The same, appended to `out`.
    static void AppendCurDateTime(std::string& out);
    // "All", then the module names seen so far.
    static std::vector<std::string> ModelName();
    // Hands a finished line to OnOutput, if one is set.
    static void Output(Log_Type type, const std::string& msg, const std::exception* exception);
    // The standard output.
    static void LogSystemOutputDelegationFun(Log_Type type, const std::string& msg, const std::exception* exception);
    // With AutoClearVisualLog: once the visual log is longer than VisualLogMaxLen, removes
    // its first VisualLogMaxLen - VisualLogMinLen characters at once.
    static void CheckVisualLogLen();

    // An exception's full text: its type and its message ("std::runtime_error: disk full").
    static std::string ExceptionText(const std::exception& exception);

    // Back to the state at process start, closing the file; the next use opens a new one.
    // For hosts that start over, and for tests.
    static void Reset();

    // The output hook every line goes through (declared after the standard output it starts with).
    static inline LogSystemOutputDelegation OnOutput = &BaseLogSystem::LogSystemOutputDelegationFun;

protected:
    // Opens the log file the first time it is called while an engine is running.
    static void OpenLogFile();
    // Stores a module name the first time it is used ("" is never stored).
    static void NoteModule(const std::string& tagName);

private:
    static void WriteFile(const std::string& msg, const std::string* exceptionText);
    static void ToEngineLog(Log_Type type, const std::string& msg, const std::string* exceptionText);
    static inline bool fileOpenTried_ = false;
};

}  // namespace com::Log::plugin::log
