/*
 * Fetches a short notice text over HTTP and hands it to a callback. RequestAppVersion stores the
 * callback and starts NoticeTask, a coroutine that sends the request, waits for it and then
 * reports. Start must run first for the Android address and for instance to be set.
 */
#include "services/net/AppVerionsMgr.h"

#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/web/WebRequestOperation.h"
#include "services/support/ServicesLog.h"

using corvane::services::LogError;
using corvane::services::LogInfo;
using engine::web::WebRequest;
using engine::web::WebResult;

std::shared_ptr<AppVerionsMgr> AppVerionsMgr::instance;

AppVerionsMgr::AppVerionsMgr() : AppVerionsMgr(corvane::services::CurrentServicesConfig()) {}

// The address is read from config before the move, and web_ reads config_ after it; this relies on
// the members' declaration order.
AppVerionsMgr::AppVerionsMgr(corvane::services::ServicesConfig config)
    : appVersion(config.VersionNoticeUrl(false)), config_(std::move(config)), web_(config_.extraCaFile) {}

void AppVerionsMgr::Start() {
    instance = std::static_pointer_cast<AppVerionsMgr>(shared_from_this());
    if (engine::Engine::Current().application().platform() == engine::RuntimePlatform::Android)
        appVersion = config_.VersionNoticeUrl(true);
}

void AppVerionsMgr::OnDestroy() {
    // A newer component may have taken over instance, so it is cleared just when it still points
    // here.
    if (instance.get() == this) instance.reset();
    web_.Release();
}

void AppVerionsMgr::RequestAppVersion(TextCall requestCall) {
    versionRequestCall = std::move(requestCall);
    StartRoutine(NoticeTask(appVersion));
}

engine::Routine AppVerionsMgr::NoticeTask(std::string url) {
    // Stays "Error" when the address is empty, Send throws or the request does not succeed; the
    // callback still runs in those cases.
    std::string answer = "Error";
    if (url.empty()) {
        LogError("AppVerionsMgr: no version notice address is set (setting net.versionNoticeHost)");
    } else {
        auto request = WebRequest::Get(url);
        request->SetTimeout(config_.requestTimeoutSeconds);
        std::shared_ptr<engine::web::WebRequestOperation> op;
        try {
            op = web_.Send(request);
        } catch (const std::exception& e) {
            LogError(std::string("AppVerionsMgr: ") + e.what());
        }
        if (op) {
            co_await op;
            if (request->result() == WebResult::Success) {
                answer = request->text();
                LogInfo(answer);
            } else {
                LogError("AppVerionsMgr: " + url + ": " + request->error());
            }
        }
    }
    // Read after the wait, so the function held at this moment gets the answer.
    if (!versionRequestCall) co_return;
    try {
        versionRequestCall(answer);
    } catch (const std::exception& e) {
        LogError(std::string("AppVerionsMgr: the version notice function failed: ") + e.what());
    }
}
