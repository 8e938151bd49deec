/*
 * Carries platform events of full-screen ads to the controller. A load takes two steps: OnLoaded
 * stores the ad, and the OnCached without an ad reports success, which lets the controller show
 * it. Closing and storing a loaded ad are passed to the main thread, while the other calls that
 * touch the controller act only if they already arrive there.
 */
#include "services/ads/FullScreenAdListeners.h"

#include "services/ads/AdThreads.h"
#include "services/ads/Example.h"
#include "services/ads/ExampleFullScreenVideoAd.h"
#include "services/ads/Example_FullAds.h"
#include "services/ads/LogUtils.h"

namespace {
bool OnMain() { return AdThreads::IsCurrent(Example_FullAds::MainFullAdsThreadId); }
}  // namespace

void FullScreenAdLoadListener::OnLoadFailed(int, const std::string& message) {
    const bool main = OnMain();
    LogUtils::LogError("OnFullScreenError: " + message + "  on main thread: " + AdThreads::BoolText(main));
    if (!main) return;
    // The weak pointer covers a freed controller and Alive one the engine has destroyed; both must
    // hold before the call.
    if (auto e = example_.lock(); engine::Alive(e)) e->SetMsgCall(Example::LOAD_ERROR);
}

void FullScreenAdLoadListener::OnLoaded(std::shared_ptr<engine::ads::FullScreenVideoAd> ad) {
    LogUtils::Log("OnFullScreenVideoAdLoad on main thread: " + std::string(AdThreads::BoolText(OnMain())));
    // The lambda owns the ad, so it survives until the queued work runs, but holds the controller
    // weakly.
    AdThreads::RunOnMain(Example_FullAds::MainFullAdsThreadId, [weak = example_, ad] {
        if (auto e = weak.lock(); engine::Alive(e)) e->fullScreenVideoAd = ad;
    });
}

void FullScreenAdLoadListener::OnCached() {
    const bool main = OnMain();
    LogUtils::Log("OnFullScreenVideoCached on main thread: " + std::string(AdThreads::BoolText(main)));
    if (!main) return;
    if (auto e = example_.lock(); engine::Alive(e)) e->SetMsgCall(Example::LOAD_SUCCESS);
}

void FullScreenAdLoadListener::OnCached(std::shared_ptr<engine::ads::FullScreenVideoAd> ad) {
    const bool main = OnMain();
    LogUtils::Log("OnFullScreenVideoCached with the ad on main thread: " + std::string(AdThreads::BoolText(main)));
    if (!main) return;
    // Stores the ad without sending a message; the other OnCached does that.
    if (auto e = example_.lock(); engine::Alive(e)) e->fullScreenVideoAd = ad;
}

void FullScreenAdInteractionListener::OnShown() {
    LogUtils::Log("full-screen ad shown");
    if (auto ad = ad_.lock()) ExampleFullScreenVideoAd::LogMediationInfo(*ad);
}

void FullScreenAdInteractionListener::OnBarClicked() { LogUtils::Log("full-screen ad bar clicked"); }

void FullScreenAdInteractionListener::OnClosed() {
    LogUtils::Log("full-screen ad closed on main thread: " + std::string(AdThreads::BoolText(OnMain())));
    AdThreads::RunOnMain(Example_FullAds::MainFullAdsThreadId, [weak = example_, weakAd = ad_] {
        auto closed = weakAd.lock();
        auto e = weak.lock();
        // A newer ad may be held by now, so the field is cleared only if it still points to the
        // closed one.
        if (engine::Alive(e) && e->fullScreenVideoAd == closed) e->fullScreenVideoAd = nullptr;
        if (closed) closed->Dispose();
        // Sent last, so a script that asks for another ad on "ad_closed" no longer finds the
        // closed one.
        if (engine::Alive(e)) e->SetMsgCall(Example::AD_CLOSED);
    });
}

void FullScreenAdInteractionListener::OnSkipped() { LogUtils::Log("full-screen video skipped"); }
void FullScreenAdInteractionListener::OnCompleted() { LogUtils::Log("full-screen video completed"); }
void FullScreenAdInteractionListener::OnVideoError() { LogUtils::LogError("full-screen video error"); }
