#pragma once
// The description of one ad request: which placement, for whom, and how it is mediated.
#include <map>
#include <string>

namespace engine::ads {

enum class Orientation { Vertical, Horizontal };

struct MediationSlot {
    // Extra entry read by the mediation layer when it verifies a reward on the server side.
    static constexpr const char* kServerRewardExtraKey = "mediation.serverRewardExtra";
    // Extra entry passed through to the ad network as its custom data.
    static constexpr const char* kNetworkCustomDataKey = "network.customData";

    std::map<std::string, std::string> extraObjects;
    std::string scenarioId;
    bool bidNotify = false;
    bool useSurfaceView = true;
};

struct AdSlot {
    std::string placementId;
    std::string userId;
    Orientation orientation = Orientation::Vertical;
    std::string rewardName;  // rewarded only
    int rewardAmount = 0;    // rewarded only
    std::string mediaExtra;  // rewarded only
    MediationSlot mediation;
};

}  // namespace engine::ads
