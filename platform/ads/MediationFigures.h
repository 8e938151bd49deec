#pragma once
// How the mediation layer chose the ad it showed: eCPM entries of the networks it asked and
// what each load attempt returned. Read after an ad has been shown, for the log.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::ads {

struct EcpmEntry {
    std::string sdkName;
    std::string customSdkName;
    std::string slotId;
    std::string levelTag;
    std::string ecpm;
    std::string reqBiddingType;
    std::string errorMsg;
    std::string requestId;
    std::string ritType;
    std::string segmentId;
    std::string channel;
    std::string subChannel;
    std::string abTestId;
    std::string scenarioId;
    std::map<std::string, std::string> customData;
};

struct LoadInfoEntry {
    std::string mediationRit;
    std::string errCode;
    std::string errMsg;
    std::string adType;
    std::string adnName;
};

struct MediationFigures {
    std::optional<EcpmEntry> shown;
    std::optional<EcpmEntry> best;
    std::vector<EcpmEntry> multiBidding;
    std::vector<EcpmEntry> cached;
    std::vector<LoadInfoEntry> loadInfos;
};

}  // namespace engine::ads
