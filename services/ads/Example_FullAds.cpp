/*
 * Handles full-screen requests and turns listener messages into script texts, using the message
 * constants of Example. ShowAds either uses the held ad or loads one, and SetMsgCall carries the
 * request on when the load listener reports. Both work on the same unlocked fields and belong on
 * the main thread.
 */
#include "services/ads/Example_FullAds.h"

#include "services/ads/Example.h"
#include "services/ads/ExampleFullScreenVideoAd.h"
#include "services/ads/LogUtils.h"

Example_FullAds::Example_FullAds() {
    MainFullAdsThreadId = std::this_thread::get_id();
    LogUtils::BindMainThread();
}

void Example_FullAds::ShowAds(AdCallFun callFuns, int ad_type) {
    show_ad_type = ad_type;
    // Each request starts with a fresh failure count.
    load_ad_num = 0;
    showRdCallFuns = std::move(callFuns);
    if (ad_type == 1) {
        if (fullScreenVideoAd) {
            Send("start_vido");
            ShowFullScreenVideoAd();
        } else {
            LoadFullScreenVideoAd();
        }
    } else if (ad_type == 2) {
        if (fullScreenVideoAd)
            Send("pre_add_success");
        else
            LoadFullScreenVideoAd();
    }
}

void Example_FullAds::SetMsgCall(const std::string& msg) {
    LogUtils::Log("Qshow_ad_type A [" + std::to_string(show_ad_type) + "]");
    // The ad has to be in fullScreenVideoAd by now: the listener's OnLoaded stores it, and its
    // OnCached without an ad sends this message.
    if (msg == Example::LOAD_SUCCESS) {
        Send("start_vido");
        if (show_ad_type == 1)
            ShowFullScreenVideoAd();
        else
            Send("pre_add_success");
    }
    if (msg == Example::AD_CLOSED) Send("ad_closed");
    if (msg == Example::AD_SKEIP) {
    }
    if (msg == Example::LOAD_ERROR && !isRemoveAds) {
        ++load_ad_num;
        // With a limit of 30, failures 1 to 30 load again and failure 31 sends "Load_error".
        if (load_ad_num > kLoadRetryLimit)
            Send("Load_error");
        else
            LoadFullScreenVideoAd();
    }
    if (msg == Example::SHOW_SUCCESS) Send("show_success");
}

void Example_FullAds::LoadFullScreenVideoAd() { ExampleFullScreenVideoAd::LoadFullScreenVideoAd(*this); }

void Example_FullAds::ShowFullScreenVideoAd() { ExampleFullScreenVideoAd::ShowFullScreenVideoAd(*this); }

void Example_FullAds::DisposeAds() {
    if (fullScreenVideoAd) fullScreenVideoAd->Dispose();
    fullScreenVideoAd = nullptr;
}
