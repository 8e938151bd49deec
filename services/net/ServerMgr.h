#pragma once
// The server list: posts the scripts' login form to the operator's login endpoint
// (https://<net.loginHost>/Servers/login.php) and hands back the decrypted answer.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/web/WebResponse.h"
#include "services/ServicesConfig.h"
#include "services/net/ServicesWeb.h"

enum class ServerMgrStates { Free = 0, RequestServers = 1 };

class ServerMgr : public engine::Component {
public:
    using ResultCall = std::function<void(int, const std::string&)>;

    static std::shared_ptr<ServerMgr> instance;
    std::string serverHosturl;
    ServerMgrStates serverCodsStates = ServerMgrStates::Free;
    // Function of the latest request: (0, server list) or (-1, error text).
    ResultCall requestCall;

    ServerMgr();  // with CurrentServicesConfig()
    explicit ServerMgr(corvane::services::ServicesConfig config);

    void Start() override;
    void OnDestroy() override;

    // Posts formData (form fields built by the scripts); serverCodes is not used.
    void RequestServers(engine::web::NameValueList formData, const std::string& serverCodes, ResultCall callfus);

    // What this component sends its requests through (tests wait on its backend).
    corvane::services::ServicesWeb& web() { return web_; }

private:
    engine::Routine ServerListTask(engine::web::NameValueList formData);
    void Reply(int code, const std::string& text);

    corvane::services::ServicesConfig config_;
    corvane::services::ServicesWeb web_;
};
