#pragma once
// The scripts' door to the publisher platform: its initialisation, the players' compliance
// check (the scripts learn that the player may play through "Success") and the custom
// analytics events.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "services/publisher/PublisherSettings.h"

class TapMgr : public engine::Component {
public:
    using SuccessFun = std::function<void(const std::string&)>;

    static inline std::shared_ptr<TapMgr> instance;

    std::string clientId;
    std::string clientToken;  // secret: never logged
    bool hasInit = false;
    bool hasCheckedCompliance = false;
    SuccessFun successFuns;

    // The one compliance handler, shared by all instances; it acts on `instance`.
    static const std::function<void(int, const std::string&)> ComplianceCallback;

    // The account values every TapMgr made afterwards takes (see ApplyPublisherSettings).
    static void Configure(const PublisherAccount& account) { account_() = account; }
    static const PublisherAccount& account() { return account_(); }

    TapMgr();

    void Start() override;
    void OnDestroy() override;

    void InitSDK();
    void StartCheckCompliance(const std::string& userIdentifier);
    void MainStartCheckCompliance();
    void TapCheck(SuccessFun action, bool noforced);
    void SetUserCustomEvent(const std::string& eventName);
    void SetUserCustomPayment(const std::string& rechareID);

    // The game version reported at initialisation.
    static constexpr const char* kGameVersion = "0.3";

private:
    static PublisherAccount& account_() {
        static PublisherAccount a;
        return a;
    }
    static void HandleCompliance(int code, const std::string& message);
};
