/*
 * Fetches an encrypted server list by a form post and gives its plain text to a function.
 * RequestServers stores the function and starts ServerListTask, which sends the form, waits,
 * decrypts the body and finishes through Reply with code 0 or -1. serverCodsStates shows whether a
 * task is waiting for its answer; it returns to Free before Reply runs, so the function sees a
 * free component. Failures caught on the way reach the function as text.
 */
#include "services/net/ServerMgr.h"

#include <exception>

#include "platform/engine/web/WebRequest.h"
#include "platform/engine/web/WebRequestOperation.h"
#include "services/ciphers/DESEncrypt.h"
#include "services/support/ServicesLog.h"

using corvane::services::LogError;
using corvane::services::LogInfo;
using engine::web::WebRequest;
using engine::web::WebResult;

std::shared_ptr<ServerMgr> ServerMgr::instance;

ServerMgr::ServerMgr() : ServerMgr(corvane::services::CurrentServicesConfig()) {}

// serverHosturl is declared before config_, so LoginUrl() is read while the parameter is still
// whole. Moving the members around in the class would change that order.
ServerMgr::ServerMgr(corvane::services::ServicesConfig config)
    : serverHosturl(config.LoginUrl()), config_(std::move(config)), web_(config_.extraCaFile) {}

void ServerMgr::Start() { instance = std::static_pointer_cast<ServerMgr>(shared_from_this()); }

void ServerMgr::OnDestroy() {
    if (instance.get() == this) instance.reset();
    web_.Release();
}

void ServerMgr::RequestServers(engine::web::NameValueList formData, const std::string& /*serverCodes*/,
                               ResultCall callfus) {
    // Stored before the task starts, since a missing endpoint or a failed send replies without
    // waiting for the network.
    requestCall = std::move(callfus);
    StartRoutine(ServerListTask(std::move(formData)));
}

engine::Routine ServerMgr::ServerListTask(engine::web::NameValueList formData) {
    serverCodsStates = ServerMgrStates::RequestServers;
    // An empty address is reported as a missing setting instead of being posted to.
    if (serverHosturl.empty()) {
        serverCodsStates = ServerMgrStates::Free;
        Reply(-1, "ServerMgr: no login endpoint is set (setting net.loginHost)");
        co_return;
    }
    auto request = WebRequest::Post(serverHosturl, std::move(formData));
    request->SetTimeout(config_.requestTimeoutSeconds);
    std::shared_ptr<engine::web::WebRequestOperation> op;
    try {
        op = web_.Send(request);
    } catch (const std::exception& e) {
        serverCodsStates = ServerMgrStates::Free;
        Reply(-1, e.what());
        co_return;
    }
    co_await op;
    serverCodsStates = ServerMgrStates::Free;
    if (request->result() != WebResult::Success) {
        Reply(-1, request->error());
        co_return;
    }
    std::string body = request->text();
    LogInfo(body);
    std::string servers;
    try {
        // DecryptString takes no key argument; the key is handed over through this static member,
        // so it must be set before the call.
        DESEncrypt::sKey = config_.serverKey;
        servers = DESEncrypt::DecryptString(body);
    } catch (const std::exception& e) {
        // The answer is not the server list (wrong key, damaged or not encrypted at all).
        std::string text =
            std::string("ServerMgr: the server list from ") + serverHosturl + " does not decrypt: " + e.what();
        LogError(text);
        Reply(-1, text);
        co_return;
    }
    Reply(0, servers);
}

void ServerMgr::Reply(int code, const std::string& text) {
    // An empty function is allowed: the result is then dropped. The function stays stored after
    // the call and is replaced by the next request.
    if (!requestCall) return;
    try {
        requestCall(code, text);
    } catch (const std::exception& e) {
        // An exception from the function ends here, so it does not escape into the task that
        // called Reply.
        LogError(std::string("ServerMgr: the server list function failed: ") + e.what());
    }
}
