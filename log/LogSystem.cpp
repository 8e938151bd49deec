#include "log/LogSystem.h"

#include "platform/engine/text/Format.h"

namespace com::Log::plugin {

namespace {

const char* LevelWord(Log_Type type) {
    switch (type) {
        case Log_Type::LT_Debug:
            return "[Debug]:";
        case Log_Type::LT_Info:
            return "[Info]:";
        case Log_Type::LT_Warn:
            return "[Warn]:";
        case Log_Type::LT_Error:
            return "[Error]:";
        case Log_Type::LT_Assert:
            return "[Assert]:";
    }
    return "";
}

}  // namespace

void LogSystem::Line(Log_Type type, std::string_view tagName, std::string_view format, Args args,
                     const std::exception* ex) {
    OpenLogFile();
    std::string line;
    // The time stamp, the tag, the level word and the text mostly fit at once.
    line.reserve(48 + tagName.size() + format.size() * 2);
    AppendCurDateTime(line);
    if (!tagName.empty()) {
        line += '[';
        line += tagName;
        line += ']';
    }
    line += LevelWord(type);
    // Only the caller's text is formatted: the time stamp holds no braces, and a module
    // name is a name, not a format (one with a brace must not break or change the line).
    if (args.empty())
        line += format;
    else
        engine::text::FormatTo(line, format, args);
    Output(type, line, ex);
}

}  // namespace com::Log::plugin
