/*
 * Runs one rewarded-video request at a time and reports its progress to the script as short texts.
 * ShowAds records the request, then uses the held ad or starts a load; the load listener stores
 * the ad in rewardAd and calls SetMsgCall, which shows it, retries or sends a text. Requests and
 * messages share the same fields without a lock, so they belong on the main thread.
 */
#include "services/ads/Example.h"

#include "platform/ads/AdSdk.h"
#include "services/ads/AdPositionId.h"
#include "services/ads/ExampleRewardAd.h"
#include "services/ads/LogUtils.h"

Example::Example() {
    // The creating thread becomes the one the listeners compare against, so the controller must be
    // created on the main thread.
    MainThreadId = std::this_thread::get_id();
    LogUtils::BindMainThread();
}

engine::ads::AdConfig Example::BuildAdConfig() {
    engine::ads::AdConfig c;
    c.appId = AdPositionId::APP_ID;
    c.appName = "APP测试媒体";
    c.useMediation = useMediation;
    c.debug = false;

    auto& seg = c.mediation.segment;
    c.mediation.localConfigJson = MediationLocalConfig::CONFIG_JSON_STR;
    seg.age = 18;
    seg.gender = "male";
    seg.channel = "channel-placeholder";
    seg.subChannel = "sub-channel-placeholder";
    seg.userId = "user-id-placeholder";
    seg.userValueGroup = "user-value-group-placeholder";
    seg.customInfos = {{"customKey", "customValue"}};

    auto& p = c.privacy;
    p.canUsePhoneState = false;
    p.canUseLocation = false;
    p.location = engine::ads::FixedLocation{39.4, 115.7};
    p.mediation.canUseOaid = false;
    p.mediation.limitPersonalAds = false;
    p.mediation.programmaticRecommend = false;
    p.mediation.forbidCaid = false;

    c.ageGroup = 0;
    c.paid = false;
    c.titleBarTheme = 0;
    c.keywords = "";
    return c;
}

void Example::Start() {
    // Init comes first because Start acts on the platform it has configured.
    engine::ads::AdSdk::Init(BuildAdConfig());
    engine::ads::AdSdk::Start([](bool success, const std::string& message) {
        LogUtils::Log(std::string("ad platform started: success ") + (success ? "True" : "False") + ", message \"" +
                      message + "\", ready " + (engine::ads::AdSdk::IsReady() ? "True" : "False"));
    });
}

void Example::ShowAds(AdCallFun callFuns, int ad_type) {
    show_ad_type = ad_type;
    load_ad_num = 0;
    // Replaces the previous function, so a late event of an earlier ad is reported to the newest
    // request.
    showRdCallFuns = std::move(callFuns);
    if (ad_type == 1) {
        if (rewardAd) {
            Send("start_vido");
            ShowRewardAd();
        } else {
            LoadRewardAd();
        }
    } else if (ad_type == 2) {
        if (rewardAd)
            Send("pre_add_success");
        else
            LoadRewardAd();
    }
}

void Example::SetMsgCall(const std::string& msg) {
    LogUtils::Log("Ads A [" + std::to_string(show_ad_type) + "]");
    // rewardAd must be set before this message arrives, since ShowRewardAd reads it.
    if (msg == LOAD_SUCCESS) {
        Send("start_vido");
        if (show_ad_type == 1)
            ShowRewardAd();
        else
            Send("pre_add_success");
    }
    if (msg == AD_CLOSED) Send("ad_closed");
    if (msg == AD_SKEIP) {
    }
    if (msg == LOAD_ERROR) {
        ++load_ad_num;
        // With a limit of 2, failures 1 and 2 load again and failure 3 sends "Load_error".
        if (load_ad_num > kLoadRetryLimit)
            Send("Load_error");
        else
            LoadRewardAd();
    }
    if (msg == SHOW_SUCCESS) Send("show_success");
}

void Example::LoadRewardAd() { ExampleRewardAd::LoadReward(*this); }

void Example::ShowRewardAd() { ExampleRewardAd::ShowReward(*this); }

void Example::DisposeAds() {
    if (rewardAd) rewardAd->Dispose();
    rewardAd = nullptr;
}
