/*
 * Passes log messages to subscribers on the writer's own thread, before Write returns.
 */
#include "platform/engine/Log.h"

namespace engine {

const char* LogTypeName(LogType t) {
    switch (t) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

void Log::Write(LogType type, std::string_view text, std::string_view stack) {
    // Depths 0 to 4 pass, so five nested writes get through and a sixth is dropped.
    if (!enabled_ || depth_ > 4) return;
    ++depth_;
    std::string t(text), s(stack);
    messageReceived.Invoke(t, s, type);
    --depth_;
}

}  // namespace engine
