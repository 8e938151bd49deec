#pragma once
// The app version notice: a short text for the running platform, fetched from the operator's
// server (https://<net.versionNoticeHost>/app-version/<file>, one file for Android and one
// for the other platforms).
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "services/ServicesConfig.h"
#include "services/net/ServicesWeb.h"

class AppVerionsMgr : public engine::Component {
public:
    using TextCall = std::function<void(const std::string&)>;

    static std::shared_ptr<AppVerionsMgr> instance;
    // The notice's URL: the other platforms' until first enabled on Android.
    std::string appVersion;
    TextCall versionRequestCall;

    AppVerionsMgr();  // with CurrentServicesConfig()
    explicit AppVerionsMgr(corvane::services::ServicesConfig config);

    // The first-enabled step: registers `instance`, and on Android switches to its notice.
    void Start() override;
    void OnDestroy() override;

    // The function later gets the notice's text, or "Error".
    void RequestAppVersion(TextCall requestCall);

    // What this component sends its requests through (tests wait on its backend).
    corvane::services::ServicesWeb& web() { return web_; }

private:
    engine::Routine NoticeTask(std::string url);

    corvane::services::ServicesConfig config_;
    corvane::services::ServicesWeb web_;
};
