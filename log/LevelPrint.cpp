/*
 * Turns each message into text, checks it against the shared level and passes it on: debug text to
 * the engine log, the rest to LogSystem.
 */
#include "log/LevelPrint.h"

#include <stdexcept>

#include "log/LogSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/text/Instant.h"

using com::Log::plugin::LogSystem;

std::string LevelPrint::TextOf(const engine::text::FormatArg& s, const char* operation) {
    if (s.isNull()) throw std::invalid_argument(std::string("LevelPrint.") + operation + ": the message is missing");
    return s.ToString();
}

void LevelPrint::DebugMsg(const engine::text::FormatArg& s) {
    std::string text = TextOf(s, "DebugMsg");
    if (!Passes(PrintLevel::Debug)) return;
    // With no engine running the message is dropped.
    if (engine::Engine* e = engine::Engine::TryCurrent()) e->log().Message(text);
}

void LevelPrint::InfoMsg(const engine::text::FormatArg& s) {
    std::string text = TextOf(s, "InfoMsg");
    // The call with the text alone is chosen, so braces in the message are not read as
    // placeholders.
    if (Passes(PrintLevel::Info)) LogSystem::Info(text);
}

void LevelPrint::WarningMsg(const engine::text::FormatArg& s) {
    std::string text = TextOf(s, "WarningMsg");
    if (Passes(PrintLevel::Warning)) LogSystem::Warn(text);
}

void LevelPrint::ErrorMsg(const engine::text::FormatArg& s) {
    std::string text = TextOf(s, "ErrorMsg");
    if (Passes(PrintLevel::Error)) LogSystem::Error(text);
}

std::string LevelPrint::GetHead() {
    // The fff part is always three millisecond digits, as in "[2024-05-01 12:00:00 007] ".
    return "[" + engine::text::Instant::Now().ToLocalString("yyyy-MM-dd HH:mm:ss fff") + "] ";
}
