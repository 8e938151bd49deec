/*
 * Turns download and generic ad events into single log lines through LogUtils. Nothing is stored
 * between calls, so each line carries all the event's details.
 */
#include "services/ads/AdCommonListeners.h"

#include "services/ads/LogUtils.h"

namespace {
// Takes the total first but prints the current amount first: total 200 and current 50 give "50/200
// file ...".
std::string Progress(long total, long current, const std::string& file, const std::string& app) {
    return std::to_string(current) + "/" + std::to_string(total) + " file " + file + " app " + app;
}
}  // namespace

void AdDownloadListener::OnIdle() { LogUtils::Log("download idle"); }
void AdDownloadListener::OnActive(long total, long current, const std::string& file, const std::string& app) {
    LogUtils::Log("download active " + Progress(total, current, file, app));
}
void AdDownloadListener::OnPaused(long total, long current, const std::string& file, const std::string& app) {
    LogUtils::Log("download paused " + Progress(total, current, file, app));
}
void AdDownloadListener::OnFailed(long total, long current, const std::string& file, const std::string& app) {
    LogUtils::Log("download failed " + Progress(total, current, file, app));
}
void AdDownloadListener::OnFinished(long total, const std::string& file, const std::string& app) {
    // The platform passes no current amount here, so the total stands for both: "200/200".
    LogUtils::Log("download finished " + Progress(total, total, file, app));
}
void AdDownloadListener::OnInstalled(const std::string& file, const std::string& app) {
    LogUtils::Log("installed file " + file + " app " + app);
}

void AdGenericEventListener::OnAdEvent(int code, const engine::ads::EventData& data) {
    std::string text;
    // The comma is added only once text exists, so two entries read "a=1, b=2" and empty data
    // reads "{}".
    for (auto& [k, v] : data) text += (text.empty() ? "" : ", ") + k + "=" + v;
    LogUtils::Log("ad event " + std::to_string(code) + " {" + text + "}");
}
