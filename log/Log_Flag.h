#pragma once
// Bits of the log system's output mask.
namespace com::Log::plugin::log {

enum class Log_Flag : int {
    EnableLog = 1,            // logging at all
    VisualLog = 2,            // append to the visual log the console shows
    FileLog = 4,              // write to the log file
    ConsoleLog = 8,           // write to the engine log
    AutoClearVisualLog = 16,  // trim the visual log when it grows too long
    Debug = 31,               // all of the above
    Release = 5,              // EnableLog and FileLog
};

constexpr Log_Flag operator|(Log_Flag a, Log_Flag b) {
    return static_cast<Log_Flag>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr Log_Flag operator&(Log_Flag a, Log_Flag b) {
    return static_cast<Log_Flag>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr Log_Flag operator~(Log_Flag a) { return static_cast<Log_Flag>(~static_cast<int>(a) & 31); }

}  // namespace com::Log::plugin::log
