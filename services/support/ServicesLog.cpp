/*
 * Passes each text unchanged to the engine log, information as Message and failures as Error, with
 * no prefix added.
 */
#include "services/support/ServicesLog.h"

#include "platform/engine/Engine.h"

namespace corvane::services {

void LogInfo(std::string_view text) {
    if (auto* e = engine::Engine::TryCurrent()) e->log().Message(text);
}

void LogError(std::string_view text) {
    if (auto* e = engine::Engine::TryCurrent()) e->log().Error(text);
}

}  // namespace corvane::services
