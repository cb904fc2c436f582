#include "platform/audio/AudioSource.h"

#include "platform/core/Engine.h"

namespace engine {

void AudioSource::reflect(FieldVisitor& v) {
    field(v, "clip", clip, Need::Optional);
    field(v, "volume", volume);
    field(v, "loop", loop);
    field(v, "playOnAwake", playOnAwake);
}

void AudioSource::onCreated() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    playing_ = clip != nullptr;
    position_ = 0.0f;
    engine().audio().record({AudioEvent::Kind::Play, gameObject().path(), clip ? clip->name() : "", volume});
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!shot) return;
    engine().audio().record(
        {AudioEvent::Kind::PlayOneShot, gameObject().path(), shot->name(), volume * volumeScale});
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0.0f;
    engine().audio().record({AudioEvent::Kind::Stop, gameObject().path(), clip ? clip->name() : "", volume});
}

void AudioSource::onUpdate() {
    if (!playing_ || engine().audio().paused()) return;
    // Sound runs on the wall clock: a paused game still lets a jingle finish.
    position_ += engine().time().unscaledDeltaTime();
    if (position_ < clip->length()) return;
    if (loop)
        position_ = 0.0f;
    else
        playing_ = false;
}

void AudioSource::onDisable() { playing_ = false; }

}  // namespace engine
