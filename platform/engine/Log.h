#pragma once
// The engine log: messages, warnings, errors and exceptions (with stack text). Every
// message is announced to subscribers, which is how the runner prints it and how the
// host's log system watches errors. Switching it off drops messages before anyone sees them.
#include <string>
#include <string_view>

#include "platform/engine/Event.h"

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType t);

class Log {
public:
    void Message(std::string_view text) { Write(LogType::Log, text, {}); }
    void Warning(std::string_view text) { Write(LogType::Warning, text, {}); }
    void Error(std::string_view text) { Write(LogType::Error, text, {}); }
    void Exception(std::string_view text, std::string_view stack) { Write(LogType::Exception, text, stack); }
    void Write(LogType type, std::string_view text, std::string_view stack);

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    // text, stack trace, kind
    Event<const std::string&, const std::string&, LogType> messageReceived;

private:
    bool enabled_ = true;
    int depth_ = 0;  // a listener that logs must not recurse forever
};

}  // namespace engine
