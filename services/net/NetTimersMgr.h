#pragma once
// Trusted time for the scripts: the current date read from the HTTP Date header of public
// web sites (a clock the player cannot set back). All sources are asked at once; the first
// that answers with a Date header wins; "Error" comes only when every source has failed.
// The sources, the request time limit, the date pattern and the device's zone are settings.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "services/ServicesConfig.h"
#include "services/net/CalendarTime.h"
#include "services/net/ServicesWeb.h"

class NetTimersMgr : public engine::Component {
public:
    using TextCall = std::function<void(const std::string&)>;

    static std::shared_ptr<NetTimersMgr> instance;
    // The pending request's function; empty when no request is pending.
    TextCall strFuns;
    // Failed sources of the pending request.
    int autoIndexCounts = 0;

    NetTimersMgr();  // with CurrentServicesConfig()
    explicit NetTimersMgr(corvane::services::ServicesConfig config);

    // The first-enabled step: registers this component as `instance`.
    void Start() override;
    void OnDestroy() override;

    // Does nothing while a request is pending; otherwise remembers the function and asks
    // every source. The function later gets the local date as text, or "Error".
    void StartGetTimers(TextCall stnoFuns);
    // Starts one time task per source, in the configured order.
    void getServerTime();
    // A Date header value as local date-time; the minimum date-time when it does not parse.
    corvane::services::CalendarTime GMT2Local(const std::string& gmt) const;

    // The text the scripts receive for a local date-time.
    std::string DateText(const corvane::services::CalendarTime& local) const;

    // What this component sends its requests through (tests wait on its backend).
    corvane::services::ServicesWeb& web() { return web_; }

private:
    engine::Routine TimeTask(std::string url);
    void SourceFailed();
    void Answer(const std::string& text);

    corvane::services::ServicesConfig config_;
    corvane::services::ServicesWeb web_;
};
