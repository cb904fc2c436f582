/*
 * Plays one current clip, optionally blended with the outgoing one, and poses the rig every frame.
 * Play(), CrossFade() and PlayQueued() only change which clips are current, previous or waiting;
 * onUpdate() advances the clocks, samples the poses and applies the result. Requests for a clip
 * that is unknown or not in the clips list are ignored.
 */
#include "platform/animation/Animation.h"

#include <algorithm>

#include "platform/animation/PoseClip.h"
#include "platform/core/Engine.h"

namespace engine {

void Animation::reflect(FieldVisitor& v) {
    field(v, "clips", clips);
    field(v, "playAutomatically", playAutomatically);
}

void Animation::onStart() {
    rig_.bind(gameObject());
    // A clip another component already started on its first frame wins.
    if (playAutomatically && current_.empty() && !clips.empty()) Play(clips.front());
}

void Animation::onUpdate() {
    if (current_.empty()) return;
    const float dt = engine().time().deltaTime();
    time_ += dt;
    if (!previous_.empty()) {
        previousTime_ += dt;
        fade_ += dt;
    }
    // The next clip is taken only when the current one has finished, so behind a looping clip the
    // queue waits until Play() or CrossFade() clears it.
    if (finished() && !queue_.empty()) {
        start(queue_.front());
        queue_.pop_front();
    }
    PoseClip::Pose pose = PoseClip::sample(current_, time_, PoseClip::loops(current_));
    if (!previous_.empty()) {
        // The share of the new clip: 0.15 seconds into a fade of 0.3 it is 0.5. A length of zero
        // or less gives full weight at once and avoids the division.
        const float weight = fadeLength_ > 0.0f ? std::min(1.0f, fade_ / fadeLength_) : 1.0f;
        pose = PoseClip::blend(PoseClip::sample(previous_, previousTime_, PoseClip::loops(previous_)), pose,
                               weight);
        if (weight >= 1.0f) previous_.clear();
    }
    rig_.apply(pose);
}

bool Animation::Play(const std::string& clip) {
    if (!listed(clip)) return false;
    queue_.clear();
    previous_.clear();
    // Playing the clip that is already running keeps its place rather than rewinding.
    if (clip != current_ || finished()) start(clip);
    return true;
}

void Animation::CrossFade(const std::string& clip, float fadeLength) {
    if (!listed(clip) || clip == current_) return;
    queue_.clear();
    // The outgoing clip keeps its own clock so it moves on while fading out. This must happen
    // before start(), which overwrites current_ and time_. A fade still in progress loses its
    // older clip here.
    previous_ = current_;
    previousTime_ = time_;
    start(clip);
    fade_ = 0.0f;
    // With nothing playing before, there is no pose to fade from, and the clip starts at full
    // weight.
    fadeLength_ = previous_.empty() ? 0.0f : fadeLength;
}

void Animation::PlayQueued(const std::string& clip) {
    if (!listed(clip)) return;
    // Starts at once only if nothing is running or waiting; otherwise the clip would overtake
    // those already queued.
    if (current_.empty() || (finished() && queue_.empty()))
        start(clip);
    else
        queue_.push_back(clip);
}

bool Animation::IsPlaying(const std::string& clip) const {
    // During a cross-fade both the incoming and the outgoing clip count as playing.
    return (clip == current_ && !finished()) || (!previous_.empty() && clip == previous_);
}

bool Animation::listed(const std::string& clip) const {
    return PoseClip::exists(clip) && std::find(clips.begin(), clips.end(), clip) != clips.end();
}

// A looping clip never ends on its own; only a queued clip or a new play replaces it.
bool Animation::finished() const {
    return current_.empty() || (!PoseClip::loops(current_) && time_ >= PoseClip::length(current_));
}

void Animation::start(const std::string& clip) {
    current_ = clip;
    time_ = 0.0f;
}

}  // namespace engine
