#pragma once
// The level of a log line.
namespace com::Log::plugin::log {

enum class Log_Type { LT_Debug = 0, LT_Info = 1, LT_Warn = 2, LT_Error = 3, LT_Assert = 4 };

}  // namespace com::Log::plugin::log
