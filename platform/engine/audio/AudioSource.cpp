/*
 * Tracks by clock what a source is playing and passes starts and stops on to the current audio
 * device. isPlaying never asks the device: it compares the engine's real time with the times noted
 * by Play and PlayOneShot.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioDevice.h"

namespace engine {

double AudioSource::Now() { return Engine::Current().time().realtimeSinceStartup(); }

void AudioSource::Play() {
    if (!clip) return;
    clipPlaying_ = true;
    clipStart_ = Now();
    // Kept apart from clip, so assigning another clip while this one plays does not change the
    // length isPlaying uses.
    startedClip_ = clip;
    AudioDevice::Current().Play(*this, *clip, volume, loop, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    oneShotEnds_.push_back(Now() + oneShot->length());
    AudioDevice::Current().Play(*this, *oneShot, volume * volumeScale, false, true);
}

void AudioSource::Stop() {
    clipPlaying_ = false;
    startedClip_.reset();
    oneShotEnds_.clear();
    AudioDevice::Current().Stop(*this);
}

bool AudioSource::isPlaying() const {
    const double now = Now();
    if (clipPlaying_ && startedClip_ && (loop || now < clipStart_ + startedClip_->length())) return true;
    return std::any_of(oneShotEnds_.begin(), oneShotEnds_.end(), [now](double end) { return now < end; });
}

void AudioSource::OnDestroy() {
    if (clipPlaying_ || !oneShotEnds_.empty()) Stop();
}

}  // namespace engine
