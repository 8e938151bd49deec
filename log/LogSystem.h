#pragma once
// The log system's entry points. Each builds one line,
//     time stamp ["[" module "]"] level word  text
// e.g. "[2024-05-01 12:00:00:0000][ResMgr][Error]:bundle missing", and hands it to the
// output (BaseLogSystem.h).
//
// `format` is a composite format ("{0}" placeholders, engine/text/Format.h). Only a call
// that passes a non-empty argument list formats it; the calls with the text alone (and the
// exception calls without arguments) log it as it is, braces included. A placeholder without
// a matching argument throws engine::text::FormatError from the call.
//
// A tagged call (…T) records its module name for the console's module tabs; AssertT only
// when the assertion fails. A passing assertion logs nothing.
//
//     LogSystem::InfoT("ResMgr", "loaded {0} in {1:F2} s", name, seconds);
//     LogSystem::ErrorT("ResMgr", "bundle {0} failed", e, name);   // with its exception
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "log/BaseLogSystem.h"
#include "platform/engine/text/FormatArg.h"

namespace com::Log::plugin {

using log::Log_Flag;
using log::Log_Type;

// One or more values that can be format arguments.
template <class... A>
concept LogArgs = sizeof...(A) > 0 && (std::is_constructible_v<engine::text::FormatArg, const A&> && ...);

class LogSystem : public log::BaseLogSystem {
public:
    using Args = std::span<const engine::text::FormatArg>;

    static void Debug(std::string_view format, Args args) { Line(Log_Type::LT_Debug, {}, format, args, nullptr); }
    static void Debug(std::string_view format) { Line(Log_Type::LT_Debug, {}, format, {}, nullptr); }
    static void DebugT(const std::string& tagName, std::string_view format, Args args) {
        Tagged(Log_Type::LT_Debug, tagName, format, args, nullptr);
    }
    static void DebugT(const std::string& tagName, std::string_view format) {
        Tagged(Log_Type::LT_Debug, tagName, format, {}, nullptr);
    }

    static void Info(std::string_view format, Args args) { Line(Log_Type::LT_Info, {}, format, args, nullptr); }
    static void Info(std::string_view format) { Line(Log_Type::LT_Info, {}, format, {}, nullptr); }
    static void InfoT(const std::string& tagName, std::string_view format, Args args) {
        Tagged(Log_Type::LT_Info, tagName, format, args, nullptr);
    }
    static void InfoT(const std::string& tagName, std::string_view format) {
        Tagged(Log_Type::LT_Info, tagName, format, {}, nullptr);
    }

    static void Warn(std::string_view format, Args args) { Line(Log_Type::LT_Warn, {}, format, args, nullptr); }
    static void Warn(std::string_view format) { Line(Log_Type::LT_Warn, {}, format, {}, nullptr); }
    static void WarnT(const std::string& tagName, std::string_view format, Args args) {
        Tagged(Log_Type::LT_Warn, tagName, format, args, nullptr);
    }
    static void WarnT(const std::string& tagName, std::string_view format) {
        Tagged(Log_Type::LT_Warn, tagName, format, {}, nullptr);
    }

    static void Error(std::string_view format, Args args) { Line(Log_Type::LT_Error, {}, format, args, nullptr); }
    static void Error(std::string_view formats) { Line(Log_Type::LT_Error, {}, formats, {}, nullptr); }
    static void ErrorT(const std::string& tagName, std::string_view format, Args args) {
        Tagged(Log_Type::LT_Error, tagName, format, args, nullptr);
    }
    static void ErrorT(const std::string& tagName, std::string_view format) {
        Tagged(Log_Type::LT_Error, tagName, format, {}, nullptr);
    }
    static void Error(std::string_view format, const std::exception& ex, Args args) {
        Line(Log_Type::LT_Error, {}, format, args, &ex);
    }
    static void Error(std::string_view format, const std::exception& ex) {
        Line(Log_Type::LT_Error, {}, format, {}, &ex);
    }
    static void ErrorT(const std::string& tagName, std::string_view format, const std::exception& ex, Args args) {
        Tagged(Log_Type::LT_Error, tagName, format, args, &ex);
    }
    static void ErrorT(const std::string& tagName, std::string_view format, const std::exception& ex) {
        Tagged(Log_Type::LT_Error, tagName, format, {}, &ex);
    }

    static void Assert(bool check, std::string_view format, Args args) {
        if (!check) Line(Log_Type::LT_Assert, {}, format, args, nullptr);
    }
    static void Assert(bool check, std::string_view format) { Assert(check, format, Args()); }
    static void AssertT(const std::string& tagName, bool check, std::string_view format, Args args) {
        if (!check) Tagged(Log_Type::LT_Assert, tagName, format, args, nullptr);
    }
    static void AssertT(const std::string& tagName, bool check, std::string_view format) {
        AssertT(tagName, check, format, Args());
    }

    // The same with the arguments written out: Info("{0} of {1}", done, total).
    template <class... A>
    requires LogArgs<A...>
    static void Debug(std::string_view format, const A&... a) { Debug(format, List(a...)); }
    template <class... A>
    requires LogArgs<A...>
    static void DebugT(const std::string& tagName, std::string_view format, const A&... a) {
        DebugT(tagName, format, List(a...));
    }
    template <class... A>
    requires LogArgs<A...>
    static void Info(std::string_view format, const A&... a) { Info(format, List(a...)); }
    template <class... A>
    requires LogArgs<A...>
    static void InfoT(const std::string& tagName, std::string_view format, const A&... a) {
        InfoT(tagName, format, List(a...));
    }
    template <class... A>
    requires LogArgs<A...>
    static void Warn(std::string_view format, const A&... a) { Warn(format, List(a...)); }
    template <class... A>
    requires LogArgs<A...>
    static void WarnT(const std::string& tagName, std::string_view format, const A&... a) {
        WarnT(tagName, format, List(a...));
    }
    template <class... A>
    requires LogArgs<A...>
    static void Error(std::string_view format, const A&... a) { Error(format, List(a...)); }
    template <class... A>
    requires LogArgs<A...>
    static void ErrorT(const std::string& tagName, std::string_view format, const A&... a) {
        ErrorT(tagName, format, List(a...));
    }
    template <class... A>
    requires LogArgs<A...>
    static void Error(std::string_view format, const std::exception& ex, const A&... a) {
        Error(format, ex, List(a...));
    }
    template <class... A>
    requires LogArgs<A...>
    static void ErrorT(const std::string& tagName, std::string_view format, const std::exception& ex, const A&... a) {
        ErrorT(tagName, format, ex, List(a...));
    }
    template <class... A>
    requires LogArgs<A...>
    static void Assert(bool check, std::string_view format, const A&... a) { Assert(check, format, List(a...)); }
    template <class... A>
    requires LogArgs<A...>
    static void AssertT(const std::string& tagName, bool check, std::string_view format, const A&... a) {
        AssertT(tagName, check, format, List(a...));
    }

    // Switches for the console's check boxes.
    static void FileLogFlag(bool bLog) { bEnableFileLog = bLog; }
    static void ConsoleLogFlag(bool bLog) { bEnableConsoleLog = bLog; }

private:
    template <class... A>
    struct ArgList {
        engine::text::FormatArg values[sizeof...(A)];
        operator Args() const { return Args(values); }
    };
    template <class... A>
    static ArgList<A...> List(const A&... a) {
        return {{engine::text::FormatArg(a)...}};
    }

    static void Tagged(Log_Type type, const std::string& tagName, std::string_view format, Args args,
                       const std::exception* ex) {
        NoteModule(tagName);
        Line(type, tagName, format, args, ex);
    }
    static void Line(Log_Type type, std::string_view tagName, std::string_view format, Args args,
                     const std::exception* ex);
};

}  // namespace com::Log::plugin
