/*
 * Forwards playing and disposal to the owning simulation through a weak pointer, so Show() does
 * nothing once that simulation is gone.
 */
#include "platform/ads/VideoAd.h"

#include "platform/ads/AdSimulation.h"

namespace engine::ads {

VideoAd::VideoAd(AdKind kind, AdSlot slot, LoadPlan plan, MediationFigures figures, std::weak_ptr<AdSimulation> owner)
    : kind_(kind),
      slot_(std::move(slot)),
      plan_(std::move(plan)),
      figures_(std::move(figures)),
      owner_(std::move(owner)) {}

void VideoAd::Show() {
    if (auto sim = owner_.lock()) sim->Play(shared_from_this());
}

void VideoAd::Dispose() {
    // The atomic exchange lets just the first call reach NoteDisposed(), even when two threads
    // dispose at once.
    if (state_.exchange(State::Disposed) == State::Disposed) return;
    if (auto sim = owner_.lock()) sim->NoteDisposed();
}

MediationFigures VideoAd::GetMediationFigures() const { return shown() ? figures_ : MediationFigures{}; }

}  // namespace engine::ads
