/*
 * Tags each line and writes it at once on the main thread or posts it there; without a current
 * engine it is dropped.
 */
#include "services/ads/LogUtils.h"

#include "platform/engine/Engine.h"

namespace {

void Emit(bool error, const std::string& line) {
    engine::Engine* e = engine::Engine::TryCurrent();
    if (!e) return;
    if (error)
        e->log().Error(line);
    else
        e->log().Message(line);
}

}  // namespace

void LogUtils::Log(const std::string& text) { Write(false, text); }

void LogUtils::LogError(const std::string& text) { Write(true, text); }

// A default id means no thread is bound yet, and then every thread counts as main.
bool LogUtils::OnMainThread() { return mainThread_ == std::thread::id{} || mainThread_ == std::this_thread::get_id(); }

void LogUtils::Write(bool error, const std::string& text) {
    std::string line = std::string(Tag) + text;
    if (OnMainThread()) return Emit(error, line);
    // Emit looks the engine up again when the posted work runs.
    if (engine::Engine* e = engine::Engine::TryCurrent())
        e->mainThread().Post([error, line = std::move(line)] { Emit(error, line); });
}
