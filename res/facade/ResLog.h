#pragma once
// Log lines of the resource subsystem: the log system's tagged calls under the module "ResMgr".
// Called with the text alone the text is logged as it is; with arguments it is a composite
// format ("{0}").
#include <exception>
#include <string>
#include <string_view>

#include "log/LogSystem.h"
#include "res/facade/ResDefine.h"

namespace com::tolva::plugin::res::ResLog {

// What stands for an exception's stack trace in log lines. C++ exceptions carry none, so it
// names where the exception came from by its type: "thrown as std::runtime_error".
std::string StackText(const std::exception& e);

template <class... A>
void Info(std::string_view format, const A&... a) {
    com::Log::plugin::LogSystem::InfoT(ResDefine::LOG_TAG, format, a...);
}
template <class... A>
void Warn(std::string_view format, const A&... a) {
    com::Log::plugin::LogSystem::WarnT(ResDefine::LOG_TAG, format, a...);
}
template <class... A>
void Error(std::string_view format, const A&... a) {
    com::Log::plugin::LogSystem::ErrorT(ResDefine::LOG_TAG, format, a...);
}

}  // namespace com::tolva::plugin::res::ResLog
