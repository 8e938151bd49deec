#pragma once
// A loaded video ad. It stays valid until disposed; showing it plays it once, and the
// listeners attached beforehand hear how it went. Its mediation figures are readable once
// it has been shown.
#include <atomic>
#include <memory>

#include "platform/ads/AdListeners.h"
#include "platform/ads/AdSlot.h"
#include "platform/ads/LoadPlan.h"
#include "platform/ads/MediationFigures.h"

namespace engine::ads {

class AdSimulation;

enum class AdKind { Rewarded, FullScreen };

template <class T>
struct Attached {
    std::shared_ptr<T> listener;
    bool mainThread = true;
};

class VideoAd : public std::enable_shared_from_this<VideoAd> {
public:
    VideoAd(AdKind kind, AdSlot slot, LoadPlan plan, MediationFigures figures, std::weak_ptr<AdSimulation> owner);
    virtual ~VideoAd() = default;
    VideoAd(const VideoAd&) = delete;
    VideoAd& operator=(const VideoAd&) = delete;

    AdKind kind() const { return kind_; }
    const AdSlot& slot() const { return slot_; }

    // Plays the ad. Showing an ad that is playing, has been played or is disposed does nothing.
    void Show();
    // Releases the ad; calls still due for it are dropped.
    void Dispose();
    bool disposed() const { return state_ == State::Disposed; }
    bool shown() const { return state_ == State::Showing || state_ == State::Played; }

    // Empty until the ad has been shown.
    MediationFigures GetMediationFigures() const;

    void SetDownloadListener(std::shared_ptr<DownloadListener> l, bool callOnMainThread) {
        download_ = {std::move(l), callOnMainThread};
    }
    void SetAdEventListener(std::shared_ptr<AdEventListener> l, bool callOnMainThread) {
        events_ = {std::move(l), callOnMainThread};
    }
    const Attached<DownloadListener>& downloadListener() const { return download_; }
    const Attached<AdEventListener>& adEventListener() const { return events_; }

private:
    friend class AdSimulation;
    enum class State { Loaded, Showing, Played, Disposed };

    AdKind kind_;
    AdSlot slot_;
    LoadPlan plan_;
    MediationFigures figures_;
    std::weak_ptr<AdSimulation> owner_;
    std::atomic<State> state_{State::Loaded};
    Attached<DownloadListener> download_;
    Attached<AdEventListener> events_;
};

}  // namespace engine::ads
