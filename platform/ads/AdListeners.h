#pragma once
// The listener contracts of the ad platform. Each is attached with a flag asking for its calls
// on the main thread; without it they arrive on the platform's own thread.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine::ads {

class RewardedVideoAd;
class FullScreenVideoAd;

using EventData = std::map<std::string, std::string>;

struct RewardExtra {
    std::string rewardName;
    int rewardAmount = 0;
    EventData info;
};

class RewardedLoadListener {
public:
    virtual ~RewardedLoadListener() = default;
    virtual void OnLoadFailed(int code, const std::string& message) = 0;
    virtual void OnLoaded(std::shared_ptr<RewardedVideoAd> ad) = 0;
    // The video is stored on the device and plays without buffering.
    virtual void OnCached() = 0;
    virtual void OnCached(std::shared_ptr<RewardedVideoAd> ad) = 0;
};

class RewardedInteractionListener {
public:
    virtual ~RewardedInteractionListener() = default;
    virtual void OnShown() = 0;
    virtual void OnBarClicked() = 0;
    virtual void OnClosed() = 0;
    virtual void OnSkipped() = 0;
    virtual void OnCompleted() = 0;
    virtual void OnVideoError() = 0;
    virtual void OnRewardArrived(bool valid, int rewardType, const RewardExtra& extra) = 0;
    virtual void OnRenderFailed(int /*code*/, const std::string& /*message*/) {}
};

class FullScreenLoadListener {
public:
    virtual ~FullScreenLoadListener() = default;
    virtual void OnLoadFailed(int code, const std::string& message) = 0;
    virtual void OnLoaded(std::shared_ptr<FullScreenVideoAd> ad) = 0;
    virtual void OnCached() = 0;
    virtual void OnCached(std::shared_ptr<FullScreenVideoAd> ad) = 0;
};

class FullScreenInteractionListener {
public:
    virtual ~FullScreenInteractionListener() = default;
    virtual void OnShown() = 0;
    virtual void OnBarClicked() = 0;
    virtual void OnClosed() = 0;
    virtual void OnSkipped() = 0;
    virtual void OnCompleted() = 0;
    virtual void OnVideoError() = 0;
};

// Progress of an app download started from an ad.
class DownloadListener {
public:
    virtual ~DownloadListener() = default;
    virtual void OnIdle() = 0;
    virtual void OnActive(long total, long current, const std::string& file, const std::string& app) = 0;
    virtual void OnPaused(long total, long current, const std::string& file, const std::string& app) = 0;
    virtual void OnFailed(long total, long current, const std::string& file, const std::string& app) = 0;
    virtual void OnFinished(long total, const std::string& file, const std::string& app) = 0;
    virtual void OnInstalled(const std::string& file, const std::string& app) = 0;
};

// Anything else the platform reports about an ad: a code and a map of details.
class AdEventListener {
public:
    virtual ~AdEventListener() = default;
    virtual void OnAdEvent(int code, const EventData& data) = 0;
};

struct PlayAgainAnswer {
    bool allowed = false;
    std::string rewardName;
    std::string rewardAmount;
};

// Asked, after a rewarded video, whether the player may watch another for a further reward.
class PlayAgainController {
public:
    virtual ~PlayAgainController() = default;
    virtual void GetPlayAgainCondition(int nextPlayAgainCount, std::function<void(const PlayAgainAnswer&)> answer) = 0;
};

}  // namespace engine::ads
