/*
 * Asks several web sources for their date and gives one text to the waiting function.
 * StartGetTimers stores the function and starts a TimeTask for each source; each task ends in
 * SourceFailed or in a date that goes through GMT2Local and DateText to Answer. The tasks share
 * strFuns and autoIndexCounts: a filled strFuns means that nobody has been answered yet. Start
 * must run before scripts can reach the component through `instance`.
 */
#include "services/net/NetTimersMgr.h"

#include <exception>

#include "platform/engine/web/WebRequest.h"
#include "platform/engine/web/WebRequestOperation.h"
#include "services/net/CalendarText.h"
#include "services/net/HttpDate.h"
#include "services/support/ServicesLog.h"

using corvane::services::CalendarTime;
using corvane::services::LogError;
using corvane::services::LogInfo;
using engine::web::WebRequest;
using engine::web::WebResult;

std::shared_ptr<NetTimersMgr> NetTimersMgr::instance;

NetTimersMgr::NetTimersMgr() : NetTimersMgr(corvane::services::CurrentServicesConfig()) {}

// The parameter has been moved from by the time web_ is built, so the CA file is read from
// config_, which is declared before web_ and therefore ready.
NetTimersMgr::NetTimersMgr(corvane::services::ServicesConfig config)
    : config_(std::move(config)), web_(config_.extraCaFile) {}

void NetTimersMgr::Start() { instance = std::static_pointer_cast<NetTimersMgr>(shared_from_this()); }

void NetTimersMgr::OnDestroy() {
    // Another component may have registered itself since; only its own registration is cleared.
    if (instance.get() == this) instance.reset();
    web_.Release();
}

void NetTimersMgr::StartGetTimers(TextCall stnoFuns) {
    if (strFuns) return;
    strFuns = std::move(stnoFuns);
    // Reset before the tasks start, because a source that cannot even be sent counts as a failure.
    autoIndexCounts = 0;
    getServerTime();
}

void NetTimersMgr::getServerTime() {
    for (const auto& url : config_.timeSources) StartRoutine(TimeTask(url));
}

CalendarTime NetTimersMgr::GMT2Local(const std::string& gmt) const {
    LogInfo("gmt " + gmt);
    return corvane::services::GmtToLocal(gmt, corvane::services::LocalTimeZone(config_.utcOffsetMinutes));
}

std::string NetTimersMgr::DateText(const CalendarTime& local) const {
    // The general date-and-time form (short date, a space, long time), up to its first space.
    std::string general = corvane::services::FormatDateTime(local, config_.shortDatePattern) + " " +
                          corvane::services::FormatDateTime(local, "H:mm:ss");
    // The cut drops the time: "1/5/2030 8:07:09" gives "1/5/2030". A date pattern that itself
    // contains a space is cut at that space.
    return general.substr(0, general.find(' '));
}

engine::Routine NetTimersMgr::TimeTask(std::string url) {
    LogInfo("开始获取“+url+”的服务器时间（GMT DATE）");
    auto request = WebRequest::Get(url);
    request->SetTimeout(config_.requestTimeoutSeconds);
    std::shared_ptr<engine::web::WebRequestOperation> op;
    try {
        op = web_.Send(request);
    } catch (const std::exception& e) {
        LogError(std::string("NetTimersMgr: ") + e.what());
        // A failed send leaves no operation to wait for, so the source is counted here and the
        // task ends.
        SourceFailed();
        co_return;
    }
    co_await op;
    if (request->result() != WebResult::Success) {
        SourceFailed();
        co_return;
    }
    auto date = request->GetResponseHeader("DATE");
    if (!date) {
        SourceFailed();
        co_return;
    }
    std::string text = DateText(GMT2Local(*date));
    if (strFuns) Answer(text);
}

void NetTimersMgr::SourceFailed() {
    ++autoIndexCounts;
    LogInfo("DATE is null [" + std::to_string(autoIndexCounts) + "]");
    // With three sources, the first two failures only count and the third answers "Error". If a
    // date was delivered before that, strFuns is empty and nothing more is sent.
    if (autoIndexCounts >= static_cast<int>(config_.timeSources.size()) && strFuns) Answer("Error");
}

void NetTimersMgr::Answer(const std::string& text) {
    // Cleared before the call, so the function may start the next request.
    TextCall call = std::move(strFuns);
    strFuns = nullptr;
    try {
        call(text);
    } catch (const std::exception& e) {
        LogError(std::string("NetTimersMgr: the time request's function failed: ") + e.what());
    }
}
