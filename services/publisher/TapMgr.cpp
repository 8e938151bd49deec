/*
 * Connects the scripts to the publisher's compliance, login and analytics calls. Start registers
 * the component and initialises the SDK, which reports compliance results to one static callback.
 * TapCheck stores the script function and either answers it directly or starts a check; the result
 * then comes back through ComplianceCallback to HandleCompliance, which finds the component
 * through `instance`. hasCheckedCompliance and successFuns carry the state between these steps.
 */
#include "services/publisher/TapMgr.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/publisher/ComplianceCode.h"
#include "platform/publisher/PublisherSdk.h"

namespace pub = engine::publisher;

namespace {

// The thread the facade was made on: the main thread.
std::thread::id g_mainThread;

void Log(const std::string& text) {
    if (auto* e = engine::Engine::TryCurrent()) e->log().Message(text);
}
void LogError(const std::string& text) {
    if (auto* e = engine::Engine::TryCurrent()) e->log().Error(text);
}

// A one-member properties object, in the serializer's indented form.
std::string Properties(const nlohmann::json& object) { return object.dump(2); }

std::string DeviceId() { return engine::Engine::Current().application().deviceUniqueIdentifier(); }

}  // namespace

// A result that arrives on another thread is handed to the main thread: the handler changes
// the facade and calls a script function, and neither may run beside the main thread.
const std::function<void(int, const std::string&)> TapMgr::ComplianceCallback = [](int code,
                                                                                   const std::string& message) {
    // On the main thread the handler runs directly, before the callback returns; otherwise it runs
    // later, when the engine handles the posted work.
    if (std::this_thread::get_id() == g_mainThread) return HandleCompliance(code, message);
    if (auto* e = engine::Engine::TryCurrent())
        e->mainThread().Post([code, message] { HandleCompliance(code, message); });
};

TapMgr::TapMgr() : clientId(account().clientId), clientToken(account().clientToken) {
    // Must be set before the callback is registered, since the callback compares against it. Start
    // registers it later, through InitSDK.
    g_mainThread = std::this_thread::get_id();
}

void TapMgr::Start() {
    instance = std::static_pointer_cast<TapMgr>(shared_from_this());
    // Runs after `instance` is set, so a result arriving during initialisation finds the
    // component.
    InitSDK();
}

void TapMgr::OnDestroy() {
    pub::Analytics::ClearUser();
    // Exit is called only after a completed InitSDK, while ClearUser runs in either case.
    if (hasInit) pub::Compliance::Exit();
    if (instance.get() == this) instance = nullptr;
}

void TapMgr::InitSDK() {
    if (hasInit) return;
    pub::CoreOptions core;
    core.clientId = clientId;
    core.clientToken = clientToken;
    core.region = pub::Region::MainlandChina;
    core.preferredLanguage = pub::Language::SimplifiedChinese;
    core.channel = account().channel;
    core.gameVersion = kGameVersion;
    core.propertiesJson = "{\"device_login_custom_key\": \"这是初始化的时候传入的数据，会上报到 device_login 事件\"}";
    core.caid = "000-000-0000-00000";
    core.overrideBuiltInParameters = false;
    core.advertiserIdCollection = true;
    core.autoIapEvents = true;
    core.oaidCertificate.reset();
    core.enableLog = true;
    pub::PublisherSdk::Init(core, {std::make_shared<pub::ComplianceOptions>(false, true)});
    pub::Compliance::RegisterCallback(ComplianceCallback);
    // Set last: if a call above throws, the flag stays false and InitSDK can be run again.
    hasInit = true;
}

void TapMgr::HandleCompliance(int code, const std::string&) {
    Log("code [" + std::to_string(code) + "]");
    switch (code) {
        case pub::ComplianceCode::kPassed: {
            // A copy of the shared pointer keeps the component alive while the script function
            // runs, even if that function clears `instance`.
            auto self = instance;
            if (!self) return;
            // Recorded even when no function waits, so a later TapCheck can answer without a new
            // check.
            self->hasCheckedCompliance = true;
            if (!self->successFuns) return;
            // The user is set before the script function runs, so events it logs come after that.
            // Without a waiting function no user is set.
            pub::Analytics::SetUser(DeviceId(), Properties({{"user_login", "success"}, {"has_user", "true"}}));
            try {
                self->successFuns("Success");
            } catch (const std::exception& e) {
                LogError(std::string("TapMgr: the compliance success function failed: ") + e.what());
            }
            return;
        }
        // These three results end the login session; the waiting function is not called and stays
        // stored.
        case pub::ComplianceCode::kLoggedOut:
        case pub::ComplianceCode::kSwitchAccount:
        case pub::ComplianceCode::kRealNameStop:
            pub::Login::Logout();
            return;
        // Nothing is sent to the scripts for these codes, so they see no "Success".
        case pub::ComplianceCode::kAgeLimit:
        case pub::ComplianceCode::kInvalidClient:
            return;
        default:
            Log("其他可选回调");
            return;
    }
}

void TapMgr::StartCheckCompliance(const std::string& userIdentifier) {
    // Cleared first, so an earlier pass does not count while the new check is running.
    hasCheckedCompliance = false;
    pub::Compliance::Startup(userIdentifier);
}

void TapMgr::MainStartCheckCompliance() {
    try {
        // The player is identified by the device, not by an account: the device id with "23"
        // appended, so id "abc" is checked as "abc23".
        StartCheckCompliance(DeviceId() + "23");
    } catch (const std::exception& e) {
        LogError(std::string("TapMgr.MainStartCheckCompliance: ") + e.what());
    }
}

void TapMgr::TapCheck(SuccessFun action, bool noforced) {
    try {
        // Stored before the check starts, because a result on the main thread may call it before
        // Startup returns.
        successFuns = std::move(action);
        // A check passed earlier, or noforced set to true, answers at once; otherwise "Success"
        // waits for a kPassed result. The function stays stored, so a later pass calls it again.
        if (hasCheckedCompliance || noforced) {
            if (successFuns) successFuns("Success");
        } else {
            MainStartCheckCompliance();
        }
    } catch (const std::exception& e) {
        LogError(std::string("TapMgr.TapCheck: ") + e.what());
    }
}

void TapMgr::SetUserCustomEvent(const std::string& eventName) {
    // The prefix tells the platforms apart: event "10" is logged as "#userLevelUp_10" on Android
    // and "#IosUserLevelUp_10" on iOS. On other platforms nothing is logged.
    switch (engine::Engine::Current().application().platform()) {
        case engine::RuntimePlatform::Android:
            pub::Analytics::LogEvent("#userLevelUp_" + eventName, Properties({{"userLevelUp", "success"}}));
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            pub::Analytics::LogEvent("#IosUserLevelUp_" + eventName, Properties({{"userLevelUp", "success"}}));
            break;
        default:
            break;
    }
}

void TapMgr::SetUserCustomPayment(const std::string& rechareID) {
    // Works like SetUserCustomEvent, except that the property name also differs by platform.
    switch (engine::Engine::Current().application().platform()) {
        case engine::RuntimePlatform::Android:
            pub::Analytics::LogEvent("#AndroidUserCustomPayment_" + rechareID,
                                     Properties({{"AndrodUserCustomPayment", "success"}}));
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            pub::Analytics::LogEvent("#IosUserCustomPayment_" + rechareID,
                                     Properties({{"IosUserCustomPayment", "success"}}));
            break;
        default:
            break;
    }
}
