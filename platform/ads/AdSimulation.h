#pragma once
// The local stand-in behind the ad platform. It answers loads and plays ads over the
// following frames, as its plans say: per placement, whether a load fills or fails (code and
// message), after how many frames, how the video is cached, whether the reward arrives, and
// whether listener calls come on the main thread (as asked) or on a worker thread.
//
// Calls due in a frame are made at that frame's integration step. Main-thread calls run
// there; the frame's worker-thread calls run, in order, on one new std::thread, which
// WaitForWorkers() joins. Tests script it with QueueLoad and read back what the host asked.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdConfig.h"
#include "platform/ads/AdListeners.h"
#include "platform/ads/AdSlot.h"
#include "platform/ads/LoadPlan.h"
#include "platform/ads/VideoAd.h"

namespace engine::ads {

class AdSimulation : public std::enable_shared_from_this<AdSimulation> {
public:
    // Error codes the simulation reports for loads it refuses.
    static constexpr int kNotInitialised = 40000;
    static constexpr int kInitFailed = 40001;
    static constexpr int kEmptyPlacement = 40006;

    explicit AdSimulation(AdSimulationConfig config = {});
    ~AdSimulation();

    // The simulation the contract classes use: the one installed on the current engine, else a
    // default one made now (each engine has its own).
    static std::shared_ptr<AdSimulation> Current();
    // Installs `sim` on the current engine for every later call (null: none; the next use makes
    // a default one).
    static void Install(std::shared_ptr<AdSimulation> sim);

    // Scripting: the next load of `placementId` follows `plan` (queued plans are used in order,
    // then the placement's configured plan, then the defaults).
    void QueueLoad(const std::string& placementId, LoadPlan plan);
    // Joins every worker thread started so far.
    void WaitForWorkers();

    // What the host asked for.
    struct LoadRecord {
        AdKind kind;
        AdSlot slot;
        bool askedMainThread;
    };
    const std::optional<AdConfig>& initConfig() const { return initConfig_; }
    const std::vector<LoadRecord>& loads() const { return loads_; }
    int startCount() const { return startCount_; }
    int showCount() const { return showCount_; }
    int disposeCount() const { return disposeCount_; }
    std::vector<PlayAgainAnswer> playAgainAnswers() const;

    // The platform's side, called by AdSdk, AdLoader and the ads.
    void Init(const AdConfig& config);
    void Start(std::function<void(bool, const std::string&)> done);
    bool IsReady() const { return ready_; }
    void LoadRewarded(const AdSlot& slot, std::shared_ptr<RewardedLoadListener> listener, bool mainThread);
    void LoadFullScreen(const AdSlot& slot, std::shared_ptr<FullScreenLoadListener> listener, bool mainThread);
    void Play(const std::shared_ptr<VideoAd>& ad);
    void NoteDisposed() { ++disposeCount_; }

private:
    struct Delivery {
        int64_t due;
        uint64_t seq;
        bool worker;
        std::function<void()> fn;
    };
    template <class Ad, class Listener>
    void Load(AdKind kind, const AdSlot& slot, std::shared_ptr<Listener> listener, bool mainThread);
    void PlayRewarded(const std::shared_ptr<RewardedVideoAd>& ad);
    void PlayFullScreen(const std::shared_ptr<FullScreenVideoAd>& ad);
    void ScheduleCommon(const std::shared_ptr<VideoAd>& ad, int frame);
    // Makes `fn` due `frames` frames from now (at least 1), dropped if `ad` is disposed by then.
    void Deliver(int frames, bool worker, std::function<void()> fn, std::shared_ptr<VideoAd> ad = nullptr);
    void Pump();
    LoadPlan NextPlan(const std::string& placementId);
    // Why a load of `slot` fails before it reaches a network, if it does.
    std::optional<std::pair<int, std::string>> Refusal(const AdSlot& slot) const;
    MediationFigures FiguresFor(AdKind kind, const AdSlot& slot);

    AdSimulationConfig config_;
    std::map<std::string, std::deque<LoadPlan>> queued_;
    std::optional<AdConfig> initConfig_;
    std::string initError_;
    bool started_ = false;
    bool ready_ = false;
    int startCount_ = 0, showCount_ = 0, disposeCount_ = 0;
    uint64_t requests_ = 0;
    std::vector<LoadRecord> loads_;

    std::vector<Delivery> pending_;
    uint64_t nextSeq_ = 0;
    bool pumpPosted_ = false;

    mutable std::mutex mutex_;  // guards workers_ and answers_, touched from worker threads
    std::vector<std::thread> workers_;
    std::vector<PlayAgainAnswer> answers_;
};

}  // namespace engine::ads
