#include "services/ads/LogUtils.h"

#include "platform/engine/Engine.h"

void LogUtils::Log(const std::string& text) { Write(false, text); }

void LogUtils::LogError(const std::string& text) { Write(true, text); }

bool LogUtils::OnMainThread() { return mainThread_ == std::thread::id{} || mainThread_ == std::this_thread::get_id(); }

void LogUtils::Write(bool error, const std::string& text) {
    engine::Engine* e = engine::Engine::TryCurrent();
    if (!e) return;
    std::string line = std::string(Tag) + text;
    if (!OnMainThread()) {
        e->mainThread().Post([error, line] { Write(error, line.substr(std::char_traits<char>::length(Tag))); });
        return;
    }
    if (error)
        e->log().Error(line);
    else
        e->log().Message(line);
}
