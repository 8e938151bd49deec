#pragma once
// The ad account's values: the application's id at the ad platform and the placement ids of
// the two slots. They belong to the operator's account and come from the host settings
// (ApplyAdsSettings); nothing here is compiled in.
#include <string>

struct AdPositionId {
    static inline std::string APP_ID;
    static inline std::string REWARD_VIDEO_EXPRESS_V_CODE;  // rewarded slot
    static inline std::string REWARD_VIDEO_LONG_V_CODE;     // full-screen slot
};

// The mediation layer's local configuration, issued by the mediation platform for the account
// and handed to the ad platform unchanged.
struct MediationLocalConfig {
    static inline std::string CONFIG_JSON_STR;
};
