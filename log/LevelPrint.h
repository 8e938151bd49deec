#pragma once
// The levelled print front end the scripts and the host's bridge code call with one message.
// A message passes when `level` is not above its level (NoLog silences everything); info,
// warning and error messages go to the log system untagged and unformatted, debug messages
// straight to the engine log only (not to the file or the visual log).
//
// The message's text form is used (numbers and truth values are written as texts); a missing
// message (a null argument, a nil from a script) is the caller's error and throws
// std::invalid_argument whatever the level, so a wrong call shows up even while silenced.
#include <string>

#include "platform/engine/text/FormatArg.h"

enum class PrintLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, NoLog = 4 };

class LevelPrint {
public:
    static inline PrintLevel level = PrintLevel::Debug;
    static constexpr const char* LogTag = "Game";  // for scripts; not part of the output

    static void DebugMsg(const engine::text::FormatArg& s);
    static void InfoMsg(const engine::text::FormatArg& s);
    static void WarningMsg(const engine::text::FormatArg& s);
    static void ErrorMsg(const engine::text::FormatArg& s);
    // "[" + local time as "yyyy-MM-dd HH:mm:ss fff" + "] ".
    static std::string GetHead();

private:
    static bool Passes(PrintLevel messageLevel) { return static_cast<int>(level) <= static_cast<int>(messageLevel); }
    static std::string TextOf(const engine::text::FormatArg& s, const char* operation);
};
