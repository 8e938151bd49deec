#pragma once
// How the network components send their requests: through the engine's web backend, or,
// when the settings name an extra trusted CA file the engine does not trust already, through
// a backend of their own that trusts it as well, with the engine's other limits (TLS peer and
// host checks stay on either way).
#include <memory>
#include <string>

namespace engine::web {
class CurlWebBackend;
class WebBackend;
class WebRequest;
class WebRequestOperation;
}  // namespace engine::web

namespace corvane::services {

class ServicesWeb {
public:
    explicit ServicesWeb(std::string extraCaFile) : extraCaFile_(std::move(extraCaFile)) {}
    ~ServicesWeb();

    // Main thread. Throws std::runtime_error naming the CA file when it cannot be read.
    std::shared_ptr<engine::web::WebRequestOperation> Send(const std::shared_ptr<engine::web::WebRequest>& request);
    // The backend requests go through: the own one once made, else the engine's.
    engine::web::WebBackend& backend();
    // Drops the own backend (requests in flight end as aborted); call before the engine goes.
    void Release();

private:
    std::string extraCaFile_;
    std::shared_ptr<engine::web::CurlWebBackend> own_;
};

}  // namespace corvane::services
