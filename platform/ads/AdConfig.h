#pragma once
// What the host hands the ad platform when it initialises it.
#include <map>
#include <optional>
#include <string>

namespace engine::ads {

// Who the player is, as far as the mediation layer's audience rules care.
struct UserSegment {
    int age = 0;
    std::string gender;
    std::string channel;
    std::string subChannel;
    std::string userId;
    std::string userValueGroup;
    std::map<std::string, std::string> customInfos;
};

struct MediationConfig {
    // The mediation layer's local configuration, handed over unchanged: a JSON object with
    // "cypher" and "message" members. The host never reads inside it.
    std::string localConfigJson;
    UserSegment segment;
};

struct FixedLocation {
    double latitude = 0;
    double longitude = 0;
};

struct MediationPrivacy {
    bool canUseOaid = true;
    bool limitPersonalAds = false;
    bool programmaticRecommend = true;
    bool forbidCaid = false;
};

// Which device data the platform may use. Every field starts at the platform's default.
struct PrivacyConfig {
    bool canUsePhoneState = true;
    bool canUseLocation = true;
    bool canUseWifiState = true;
    bool canUseAndroidId = true;
    std::optional<FixedLocation> location;  // used instead of the device's when set
    MediationPrivacy mediation;
};

struct AdConfig {
    std::string appId;
    std::string appName;
    bool useMediation = false;
    bool debug = false;
    MediationConfig mediation;
    PrivacyConfig privacy;
    int ageGroup = 0;
    bool paid = false;
    int titleBarTheme = 0;
    std::string keywords;
};

}  // namespace engine::ads
