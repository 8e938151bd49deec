/*
 * Plays the part of an ad network inside the process. Init() and Start() store the outcome that
 * Refusal() checks on a later load; Load() turns a plan into failed, loaded and cached calls, and
 * Play() turns the ad's plan into shown, ending, reward and closed calls. They hand these to
 * Deliver(), which numbers them in a pending list. Pump() makes the calls that are due and posts
 * itself again while others remain, so call order within a frame rests on the order of the
 * Deliver() calls.
 */
#include "platform/ads/AdSimulation.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/ads/FullScreenVideoAd.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineServices.h"

namespace engine::ads {

namespace {

// The current engine's simulation (each engine of a process has its own).
struct InstalledAdSimulation {
    std::shared_ptr<AdSimulation> sim;
};
std::shared_ptr<AdSimulation>& Installed() { return EngineServices::OfCurrent().Get<InstalledAdSimulation>().sim; }

bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Whether the worker thread should deliver: asked for by the plan, or by a listener that
// did not ask for the main thread.
bool OnWorker(const LoadPlan& plan, bool listenerWantsMain) {
    return plan.thread == DeliveryThread::Worker || !listenerWantsMain;
}

}  // namespace

AdSimulation::AdSimulation(AdSimulationConfig config) : config_(std::move(config)) {}

AdSimulation::~AdSimulation() { WaitForWorkers(); }

std::shared_ptr<AdSimulation> AdSimulation::Current() {
    auto& sim = Installed();
    if (!sim) sim = std::make_shared<AdSimulation>();
    return sim;
}

void AdSimulation::Install(std::shared_ptr<AdSimulation> sim) { Installed() = std::move(sim); }

void AdSimulation::QueueLoad(const std::string& placementId, LoadPlan plan) {
    queued_[placementId].push_back(std::move(plan));
}

// The batch is swapped out under the lock but joined without it: a worker recording a play-again
// answer needs mutex_ and could not finish if this thread held it. The loop ends on an empty list,
// which also catches threads added during a join.
void AdSimulation::WaitForWorkers() {
    for (;;) {
        std::vector<std::thread> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            batch.swap(workers_);
        }
        if (batch.empty()) return;
        for (auto& t : batch) t.join();
    }
}

std::vector<PlayAgainAnswer> AdSimulation::playAgainAnswers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return answers_;
}

// Reports nothing itself: the reason stays in initError_, for Start() to pass on and Refusal() to
// turn into a failed load. Clearing it first lets a valid Init() follow a bad one.
void AdSimulation::Init(const AdConfig& config) {
    initConfig_ = config;
    initError_.clear();
    if (!AllDigits(config.appId)) {
        initError_ = "application id \"" + config.appId + "\" is not a decimal number";
    } else if (config.useMediation) {
        // The false argument makes malformed text yield a discarded value instead of an exception;
        // that value is not an object, so it ends in the same error as a missing member.
        auto local = nlohmann::json::parse(config.mediation.localConfigJson, nullptr, false);
        if (!local.is_object() || !local.contains("cypher") || !local.contains("message"))
            initError_ =
                "the mediation layer's local configuration is not a JSON object with \"cypher\" and \"message\"";
    }
}

void AdSimulation::Start(std::function<void(bool, const std::string&)> done) {
    ++startCount_;
    bool ok = false;
    std::string message;
    if (!initConfig_)
        message = "start before Init";
    else if (!initError_.empty())
        message = initError_;
    else if (!config_.startSucceeds)
        message = "the ad platform did not start (simulated failure)";
    else
        ok = true, message = "started";
    // started_ changes at once and ready_ a frame later, so a load made in between is judged by
    // the new outcome while IsReady() still gives the old one.
    started_ = ok;
    std::weak_ptr<AdSimulation> self = weak_from_this();
    Deliver(1, false, [self, ok, message, done = std::move(done)] {
        // Set before done runs, so the callback already sees the new IsReady().
        if (auto s = self.lock()) s->ready_ = ok;
        if (done) done(ok, message);
    });
}

// Uses up a queued plan even when the load is then refused, because Load() calls this first. An
// emptied queue stays in the map, hence the check for empty.
LoadPlan AdSimulation::NextPlan(const std::string& placementId) {
    auto q = queued_.find(placementId);
    if (q != queued_.end() && !q->second.empty()) {
        LoadPlan plan = std::move(q->second.front());
        q->second.pop_front();
        return plan;
    }
    auto p = config_.placements.find(placementId);
    return p != config_.placements.end() ? p->second : config_.defaults;
}

std::optional<std::pair<int, std::string>> AdSimulation::Refusal(const AdSlot& slot) const {
    if (!initConfig_) return std::pair{kNotInitialised, std::string("the ad platform is not initialised")};
    if (!initError_.empty()) return std::pair{kInitFailed, "the ad platform failed to initialise: " + initError_};
    // Loads made before any Start() pass; only a failed Start() blocks them.
    if (startCount_ > 0 && !started_) return std::pair{kInitFailed, std::string("the ad platform failed to start")};
    if (slot.placementId.empty()) return std::pair{kEmptyPlacement, std::string("the slot has no placement id")};
    return std::nullopt;
}

MediationFigures AdSimulation::FiguresFor(AdKind kind, const AdSlot& slot) {
    const std::string type = kind == AdKind::Rewarded ? "rewarded" : "full-screen";
    const UserSegment segment = initConfig_ ? initConfig_->mediation.segment : UserSegment{};
    EcpmEntry e;
    e.sdkName = "local";
    e.slotId = slot.placementId;
    e.levelTag = "1";
    e.ecpm = "100";
    e.reqBiddingType = "1";
    e.requestId = "local-" + std::to_string(requests_);
    e.ritType = type;
    e.channel = segment.channel;
    e.subChannel = segment.subChannel;
    e.scenarioId = slot.mediation.scenarioId;
    e.customData = segment.customInfos;
    MediationFigures f;
    f.shown = e;
    f.best = e;
    f.multiBidding.push_back(e);
    f.cached.push_back(e);
    f.loadInfos.push_back({slot.placementId, "0", "", type, "local"});
    return f;
}

template <class Ad, class Listener>
void AdSimulation::Load(AdKind kind, const AdSlot& slot, std::shared_ptr<Listener> listener, bool mainThread) {
    ++requests_;
    loads_.push_back({kind, slot, mainThread});
    LoadPlan plan = NextPlan(slot.placementId);
    const bool worker = OnWorker(plan, mainThread);
    // The plan is drawn before this check because a refusal also takes its delay and thread from
    // it. The plan's own error is used only when nothing else refuses the load.
    auto refusal = Refusal(slot);
    if (!refusal && !plan.fills) refusal = std::pair{plan.errorCode, plan.errorMessage};
    if (refusal) {
        Deliver(plan.loadFrames, worker,
                [listener, refusal] { listener->OnLoadFailed(refusal->first, refusal->second); });
        return;
    }
    auto ad = std::make_shared<Ad>(kind, slot, plan, FiguresFor(kind, slot), weak_from_this());
    Deliver(plan.loadFrames, worker, [listener, ad] { listener->OnLoaded(ad); });
    // Counted from the load, so cached never comes before loaded: loadFrames 3 and cacheFrames 2
    // give frames 3 and 5. With cacheFrames 0 both are due at 3, and the earlier Deliver() call
    // puts OnLoaded first.
    const int cachedAt = plan.loadFrames + std::max(plan.cacheFrames, 0);
    if (plan.cached == CacheSignal::WithoutAd || plan.cached == CacheSignal::Both)
        Deliver(cachedAt, worker, [listener] { listener->OnCached(); });
    if (plan.cached == CacheSignal::WithAd || plan.cached == CacheSignal::Both)
        Deliver(cachedAt, worker, [listener, ad] { listener->OnCached(ad); });
}

void AdSimulation::LoadRewarded(const AdSlot& slot, std::shared_ptr<RewardedLoadListener> listener, bool mainThread) {
    Load<RewardedVideoAd>(AdKind::Rewarded, slot, std::move(listener), mainThread);
}

void AdSimulation::LoadFullScreen(const AdSlot& slot, std::shared_ptr<FullScreenLoadListener> listener,
                                  bool mainThread) {
    Load<FullScreenVideoAd>(AdKind::FullScreen, slot, std::move(listener), mainThread);
}

void AdSimulation::Play(const std::shared_ptr<VideoAd>& ad) {
    auto expected = VideoAd::State::Loaded;
    // The exchange lets one caller move the ad from Loaded to Showing, even if two threads show it
    // together. A refused show is not counted in showCount_.
    if (!ad->state_.compare_exchange_strong(expected, VideoAd::State::Showing)) {
        Engine::Current().log().Warning("local ad platform: an ad of placement \"" + ad->slot().placementId +
                                        "\" was shown again or after it was disposed; ignored");
        return;
    }
    ++showCount_;
    if (auto r = std::dynamic_pointer_cast<RewardedVideoAd>(ad))
        PlayRewarded(r);
    else if (auto f = std::dynamic_pointer_cast<FullScreenVideoAd>(ad))
        PlayFullScreen(f);
}

// Schedules the calls that go to the ad's other listeners, each with its own thread choice.
// Callers queue OnShown first, so on the same thread the ad event follows it.
void AdSimulation::ScheduleCommon(const std::shared_ptr<VideoAd>& ad, int frame) {
    const LoadPlan& plan = ad->plan_;
    const std::string placement = ad->slot().placementId;
    if (auto ev = ad->adEventListener(); ev.listener)
        Deliver(
            frame, OnWorker(plan, ev.mainThread),
            [l = ev.listener, placement] {
                l->OnAdEvent(1, {{"event", "shown"}, {"placement", placement}});
            },
            ad);
    if (auto dl = ad->downloadListener(); dl.listener && plan.play.downloadEvents) {
        const bool w = OnWorker(plan, dl.mainThread);
        // With frame 1 and playFrames 4, idle and active are due at 1, finished and installed at
        // 5.
        const int end = frame + std::max(plan.play.playFrames, 0);
        Deliver(
            frame, w, [l = dl.listener] { l->OnIdle(); }, ad);
        Deliver(
            frame, w, [l = dl.listener] { l->OnActive(1000, 0, "app.apk", "Sample App"); }, ad);
        Deliver(
            end, w, [l = dl.listener] { l->OnFinished(1000, "app.apk", "Sample App"); }, ad);
        Deliver(
            end, w, [l = dl.listener] { l->OnInstalled("app.apk", "Sample App"); }, ad);
    }
}

// Listeners are read now, so one attached later gets nothing from this play. Calls due at endAt
// are queued as ending, reward, play-again question and close; that order holds among calls with
// the same thread choice.
void AdSimulation::PlayRewarded(const std::shared_ptr<RewardedVideoAd>& ad) {
    const PlayPlan play = ad->plan_.play;
    // Raised to 1 here as well as in Deliver(), so that the play keeps its length: showFrames 0
    // and playFrames 5 give 1 and 6, not 1 and 5.
    const int shownAt = std::max(play.showFrames, 1);
    const int endAt = shownAt + std::max(play.playFrames, 0);
    auto main = ad->interactionListener();
    const bool w = OnWorker(ad->plan_, main.mainThread);
    auto l = main.listener;
    if (l)
        Deliver(
            shownAt, w, [l] { l->OnShown(); }, ad);
    ScheduleCommon(ad, shownAt);
    if (!l) return;
    const RewardExtra extra{ad->slot().rewardName, ad->slot().rewardAmount, {{"placement", ad->slot().placementId}}};
    switch (play.ending) {
        case PlayEnding::Completed:
            Deliver(
                endAt, w, [l] { l->OnCompleted(); }, ad);
            break;
        case PlayEnding::Skipped:
            Deliver(
                endAt, w, [l] { l->OnSkipped(); }, ad);
            break;
        case PlayEnding::VideoError:
            Deliver(
                endAt, w, [l] { l->OnVideoError(); }, ad);
            break;
        case PlayEnding::RenderFailed:
            Deliver(
                endAt, w, [l] { l->OnRenderFailed(30001, "the ad could not be rendered"); }, ad);
            return;  // nothing was on screen, so nothing closes
    }
    if (play.ending == PlayEnding::Completed && play.rewardArrives)
        Deliver(
            endAt, w, [l, extra, valid = play.rewardValid] { l->OnRewardArrived(valid, 0, extra); }, ad);
    // The question also follows a skipped or failed video; of the endings, only RenderFailed has
    // returned by now.
    if (auto ctl = ad->playAgainController(); ctl.listener && play.offersPlayAgain) {
        auto again = ad->playAgainListener();
        std::weak_ptr<AdSimulation> self = weak_from_this();
        Deliver(
            endAt, OnWorker(ad->plan_, ctl.mainThread),
            [self, c = ctl.listener, again, extra] {
                c->GetPlayAgainCondition(1, [self, again, extra](const PlayAgainAnswer& answer) {
                    // The answer may come on a worker thread, hence the lock. The lock ends with
                    // this block, so the listener calls below may use playAgainAnswers() without
                    // blocking on mutex_.
                    if (auto s = self.lock()) {
                        std::lock_guard<std::mutex> lock(s->mutex_);
                        s->answers_.push_back(answer);
                    }
                    // The further play takes no frames: its four calls run back to back on the
                    // thread that gave the answer.
                    if (!answer.allowed || !again.listener) return;
                    again.listener->OnShown();
                    again.listener->OnCompleted();
                    again.listener->OnRewardArrived(true, 0, extra);
                    again.listener->OnClosed();
                });
            },
            ad);
    }
    if (play.closes) {
        std::weak_ptr<VideoAd> weak = ad;
        Deliver(
            endAt, w,
            [l, weak] {
                if (auto a = weak.lock()) {
                    // The state changes before OnClosed, so the host finds it settled there.
                    // Exchanging only from Showing leaves any other state untouched.
                    auto expected = VideoAd::State::Showing;
                    a->state_.compare_exchange_strong(expected, VideoAd::State::Played);
                }
                l->OnClosed();
            },
            ad);
    }
}

void AdSimulation::PlayFullScreen(const std::shared_ptr<FullScreenVideoAd>& ad) {
    const PlayPlan play = ad->plan_.play;
    const int shownAt = std::max(play.showFrames, 1);
    const int endAt = shownAt + std::max(play.playFrames, 0);
    auto main = ad->interactionListener();
    const bool w = OnWorker(ad->plan_, main.mainThread);
    auto l = main.listener;
    if (l)
        Deliver(
            shownAt, w, [l] { l->OnShown(); }, ad);
    ScheduleCommon(ad, shownAt);
    if (!l) return;
    switch (play.ending) {
        case PlayEnding::Completed:
            Deliver(
                endAt, w, [l] { l->OnCompleted(); }, ad);
            break;
        case PlayEnding::Skipped:
            Deliver(
                endAt, w, [l] { l->OnSkipped(); }, ad);
            break;
        // This listener type has no render-failed call, so both failures arrive as OnVideoError,
        // and a close still follows if the plan has one.
        case PlayEnding::VideoError:
        case PlayEnding::RenderFailed:
            Deliver(
                endAt, w, [l] { l->OnVideoError(); }, ad);
            break;
    }
    if (play.closes) {
        std::weak_ptr<VideoAd> weak = ad;
        Deliver(
            endAt, w,
            [l, weak] {
                if (auto a = weak.lock()) {
                    auto expected = VideoAd::State::Showing;
                    a->state_.compare_exchange_strong(expected, VideoAd::State::Played);
                }
                l->OnClosed();
            },
            ad);
    }
}

// Values below 1 become 1: at frame 100, frames 0 and 1 both give due 101, so no call is made from
// inside the request that caused it. pumpPosted_ keeps one pump posted however many calls are
// added.
void AdSimulation::Deliver(int frames, bool worker, std::function<void()> fn, std::shared_ptr<VideoAd> ad) {
    Engine& engine = Engine::Current();
    if (ad) {
        // The platform keeps an ad alive while calls about it are due, as a playing ad is
        // on screen whether or not the host still holds it.
        fn = [ad, inner = std::move(fn)] {
            // Checked when the call is due, so disposing the ad in one call drops those still to
            // come.
            if (!ad->disposed()) inner();
        };
    }
    pending_.push_back({engine.time().frameCount() + std::max(frames, 1), nextSeq_++, worker, std::move(fn)});
    if (pumpPosted_) return;
    pumpPosted_ = true;
    // Weak, so a posted pump does not keep a replaced simulation alive. The simulation must be
    // owned by a shared_ptr, or lock() fails and nothing is delivered.
    std::weak_ptr<AdSimulation> self = weak_from_this();
    engine.mainThread().Post([self] {
        if (auto s = self.lock()) s->Pump();
    });
}

void AdSimulation::Pump() {
    // Cleared first, so that a listener call below that adds a delivery can post the next pump;
    // the check at the end then sees the flag and does not post a second.
    pumpPosted_ = false;
    Engine& engine = Engine::Current();
    const int64_t now = engine.time().frameCount();
    std::vector<Delivery> due;
    std::vector<Delivery> later;
    for (auto& d : pending_) (d.due <= now ? due : later).push_back(std::move(d));
    // Replaced before any call runs, because a listener may load or show another ad and so append
    // to pending_. Such additions are due in a later frame.
    pending_ = std::move(later);
    std::stable_sort(due.begin(), due.end(), [](const Delivery& a, const Delivery& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    std::vector<std::function<void()>> workerBatch;
    // Main-thread calls run right here, before the thread for this frame's worker calls is
    // started.
    for (auto& d : due) {
        if (d.worker)
            workerBatch.push_back(std::move(d.fn));
        else
            d.fn();
    }
    if (!workerBatch.empty()) {
        // A work of the main-thread queue, so a lockstep frame waits for these calls and what
        // they post comes in a fixed order.
        auto work = engine.mainThread().BeginWork("ad listener calls on a worker thread");
        std::lock_guard<std::mutex> lock(mutex_);
        workers_.emplace_back([batch = std::move(workerBatch), work = std::move(work)]() mutable {
            MainThreadQueue::Work::Scope scope(work);
            for (auto& fn : batch) fn();
            work.Finish();
        });
    }
    if (!pending_.empty() && !pumpPosted_) {
        pumpPosted_ = true;
        std::weak_ptr<AdSimulation> self = weak_from_this();
        engine.mainThread().Post([self] {
            if (auto s = self.lock()) s->Pump();
        });
    }
}

}  // namespace engine::ads
