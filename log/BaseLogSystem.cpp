#include "log/BaseLogSystem.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/engine/text/Instant.h"
#include "platform/engine/text/Utf16.h"

namespace com::Log::plugin::log {

namespace {

// On the iPhone player the log goes to the "Documents" directory of the app's container:
// the persistent data path less its last 5 characters, cut after its last "/", + "Documents".
// "" when the path has no "/" left to cut at.
std::string IPhoneDocumentsDirectory(const std::string& persistentDataPath) {
    std::string shortened = engine::text::Utf16DropLast(persistentDataPath, 5);
    size_t slash = shortened.rfind('/');
    if (slash == std::string::npos) return {};
    return shortened.substr(0, slash + 1) + "Documents";
}

}  // namespace

std::string BaseLogSystem::GetCurDateTime() {
    std::string out;
    AppendCurDateTime(out);
    return out;
}

void BaseLogSystem::AppendCurDateTime(std::string& out) {
    // Lines come many to a second: the text up to the second is kept (per thread, keyed by the
    // second and the TZ setting) and only the four fraction digits are written per line.
    thread_local struct {
        bool valid = false;
        int64_t second = 0;
        std::string zone;
        std::string text;  // "[yyyy-MM-dd HH:mm:ss:"
    } cache;
    constexpr int64_t kTicksPerSecond = engine::text::Instant::kTicksPerSecond;
    const int64_t ticks = engine::text::Instant::Now().unixTicks();
    int64_t second = ticks / kTicksPerSecond;
    if (ticks % kTicksPerSecond < 0) --second;
    const char* tz = std::getenv("TZ");
    std::string_view zone = tz ? tz : "\x01unset";
    if (!cache.valid || cache.second != second || cache.zone != zone) {
        cache.text =
            engine::text::Instant::FromUnixTicks(second * kTicksPerSecond).ToLocalString("[yyyy-MM-dd HH:mm:ss:");
        cache.second = second;
        cache.zone = zone;
        cache.valid = true;
    }
    // Ten-thousandths of the second, cut, not rounded.
    auto fraction = static_cast<int>((ticks - second * kTicksPerSecond) / 1000);
    out += cache.text;
    char digits[5] = {static_cast<char>('0' + fraction / 1000), static_cast<char>('0' + fraction / 100 % 10),
                      static_cast<char>('0' + fraction / 10 % 10), static_cast<char>('0' + fraction % 10), ']'};
    out.append(digits, sizeof digits);
}

std::vector<std::string> BaseLogSystem::ModelName() {
    std::vector<std::string> names{"All"};
    names.insert(names.end(), StrModelName.begin(), StrModelName.end());
    return names;
}

void BaseLogSystem::NoteModule(const std::string& tagName) {
    if (tagName.empty()) return;
    for (auto& name : StrModelName)
        if (name == tagName) return;
    StrModelName.push_back(tagName);
}

void BaseLogSystem::Output(Log_Type type, const std::string& msg, const std::exception* exception) {
    if (OnOutput) OnOutput(type, msg, exception);
}

void BaseLogSystem::LogSystemOutputDelegationFun(Log_Type type, const std::string& msg,
                                                 const std::exception* exception) {
    if (!CheckFlag(Log_Flag::EnableLog) || msg == LastMsg) return;
    LastMsg = msg;
    OpenLogFile();
    std::string exceptionText = exception ? ExceptionText(*exception) : std::string();
    const std::string* ex = exception ? &exceptionText : nullptr;

    if (!PrintLog) {
        if (type == Log_Type::LT_Error && CheckFlag(Log_Flag::ConsoleLog) && IsEditor) ToEngineLog(type, msg, ex);
        return;
    }
    if (CheckFlag(Log_Flag::VisualLog)) {
        StrLogInfo += msg;
        StrLogInfo += '\n';
        if (ex) {
            StrLogInfo += *ex;
            StrLogInfo += '\n';
        }
        CheckVisualLogLen();
    }
    if (bEnableFileLog && CheckFlag(Log_Flag::FileLog) && streamWriter) WriteFile(msg, ex);
    if (bEnableConsoleLog && CheckFlag(Log_Flag::ConsoleLog) && IsEditor) ToEngineLog(type, msg, ex);
}

void BaseLogSystem::WriteFile(const std::string& msg, const std::string* exceptionText) {
    static constexpr uint8_t kNewLine[] = {'\r', '\n'};
    auto bytes = [](const std::string& s) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    try {
        // The pieces gather in the stream's buffer; the flush writes the line in one call.
        streamWriter->Write(bytes(msg));
        streamWriter->Write(kNewLine);
        if (exceptionText) {
            streamWriter->Write(bytes(*exceptionText));
            streamWriter->Write(kNewLine);
        }
        streamWriter->Flush();
    } catch (const std::exception&) {
        // A full disk or a vanished file must not stop the game; the line still reached the
        // other outputs.
    }
}

void BaseLogSystem::ToEngineLog(Log_Type type, const std::string& msg, const std::string* exceptionText) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;
    engine::Log& log = engine->log();
    switch (type) {
        case Log_Type::LT_Warn:
            log.Warning(msg);
            break;
        case Log_Type::LT_Error:
            if (exceptionText)
                log.Exception(*exceptionText, {});
            else
                log.Error(msg);
            break;
        default:
            log.Message(msg);
            break;
    }
}

void BaseLogSystem::CheckVisualLogLen() {
    if (!CheckFlag(Log_Flag::AutoClearVisualLog)) return;
    // A byte count at or under the limit is also a character count under it.
    if (StrLogInfo.size() <= static_cast<size_t>(VisualLogMaxLen)) return;
    if (engine::text::Utf16Length(StrLogInfo) <= static_cast<size_t>(VisualLogMaxLen)) return;
    size_t remove = VisualLogMaxLen > VisualLogMinLen ? VisualLogMaxLen - VisualLogMinLen : 0;
    StrLogInfo.erase(0, engine::text::Utf16PrefixBytes(StrLogInfo, remove));
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->log().Message("Clear Visual Log.");
}

void BaseLogSystem::OpenLogFile() {
    if (fileOpenTried_) return;
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;  // no data directory yet; tried again at the next use
    fileOpenTried_ = true;
    const engine::Application& app = engine->application();
    std::string directory = app.persistentDataPath();
    if (app.platform() == engine::RuntimePlatform::IPhonePlayer) directory = IPhoneDocumentsDirectory(directory);
    if (directory.empty()) return;
    StrLogPath = directory + "/" + std::to_string(engine::text::Instant::Now().ToFileTimeUtc()) + "Log.txt";
    try {
        streamWriter = std::make_unique<engine::io::FileStream>(StrLogPath, engine::io::FileMode::Append);
    } catch (const std::exception&) {
        streamWriter.reset();
    }
}

std::string BaseLogSystem::ExceptionText(const std::exception& exception) {
    const char* mangled = typeid(exception).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string type = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return type + ": " + exception.what();
}

void BaseLogSystem::Reset() {
    flag = Log_Flag::Debug;
    VisualLogMaxLen = 8192;
    VisualLogMinLen = 2048;
    bEnableFileLog = true;
    bEnableConsoleLog = true;
    streamWriter.reset();
    PrintLog = true;
    IsEditor = true;
    OnOutput = &BaseLogSystem::LogSystemOutputDelegationFun;
    StrLogPath.clear();
    StrLogInfo.clear();
    StrModelName.clear();
    LastMsg.clear();
    fileOpenTried_ = false;
}

}  // namespace com::Log::plugin::log
