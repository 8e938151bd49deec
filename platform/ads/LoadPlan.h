#pragma once
// How the local simulation answers one load of a placement, and how the loaded ad plays.
#include <map>
#include <string>

namespace engine::ads {

enum class CacheSignal { None, WithoutAd, WithAd, Both };  // Both: without the ad first
enum class DeliveryThread { AsAsked, Worker };
enum class PlayEnding { Completed, Skipped, VideoError, RenderFailed };

struct PlayPlan {
    int showFrames = 1;  // frames from Show() to "shown"
    int playFrames = 3;  // frames the video plays after "shown"
    PlayEnding ending = PlayEnding::Completed;
    bool rewardArrives = true;  // rewarded: the reward is reported at the end of the video
    bool rewardValid = true;
    bool closes = true;            // the player closes the ad right after the video
    bool offersPlayAgain = false;  // rewarded: the play-again controller is asked
    bool downloadEvents = false;   // the ad reports an app download while it plays
};

struct LoadPlan {
    bool fills = true;
    int errorCode = 20001;
    std::string errorMessage = "no ad to fill";
    // Frames are counted from the frame number current at the call: a call made inside frame F
    // is answered at the start of frame F + n; one made between frames waits one step more.
    int loadFrames = 3;  // frames from the load call to its answer (at least 1)
    CacheSignal cached = CacheSignal::Both;
    int cacheFrames = 1;  // frames from "loaded" to "cached"
    // AsAsked: the main thread when the listener asked for it, else a worker thread.
    DeliveryThread thread = DeliveryThread::AsAsked;
    PlayPlan play;
};

struct AdSimulationConfig {
    bool startSucceeds = true;
    LoadPlan defaults;                           // every placement not listed below
    std::map<std::string, LoadPlan> placements;  // by placement id
};

}  // namespace engine::ads
