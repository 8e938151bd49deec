/*
 * Chooses the backend for each request and builds a private one only when the extra CA file calls
 * for it. Send makes that backend on first need, backend() reports the one in use, and Release
 * drops it.
 */
#include "services/net/ServicesWeb.h"

#include "platform/engine/Engine.h"
#include "platform/engine/web/CurlWebBackend.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/web/WebRequestOperation.h"

namespace corvane::services {

ServicesWeb::~ServicesWeb() = default;

std::shared_ptr<engine::web::WebRequestOperation> ServicesWeb::Send(
    const std::shared_ptr<engine::web::WebRequest>& request) {
    engine::Engine& engine = engine::Engine::Current();
    if (extraCaFile_.empty() || extraCaFile_ == engine.netSettings().extraCaFile) return request->Send();
    // Built once and kept, so later requests share it and its limits stay those read at this
    // moment.
    if (!own_) {
        // The engine's limits, with this CA file beside the system's.
        engine::web::NetSettings net = engine.netSettings();
        net.extraCaFile = extraCaFile_;
        auto backend = std::make_shared<engine::web::CurlWebBackend>(engine.mainThread());
        backend->SetNetSettings(net);
        own_ = std::move(backend);
    }
    return request->Send(*own_);
}

engine::web::WebBackend& ServicesWeb::backend() {
    if (own_) return *own_;
    return engine::Engine::Current().web();
}

void ServicesWeb::Release() { own_.reset(); }

}  // namespace corvane::services
