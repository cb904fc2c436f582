/*
 * Turns a scene object's sound settings into voices of the AudioSystem and records each play and
 * stop there. The source keeps its own clock beside those voices: Play resets it, onUpdate
 * advances it, and isPlaying answers from it. One-shots bypass that clock.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace engine {

void AudioSource::reflect(FieldVisitor& v) {
    field(v, "clip", clip, Need::Optional);
    field(v, "volume", volume, kUnit);
    field(v, "loop", loop);
    field(v, "playOnAwake", playOnAwake);
    field(v, "bus", bus);
    if (bus != "effects" && bus != "music") v.refuse("bus", "must be effects or music");
}

AudioBus AudioSource::playsOn() const { return bus == "music" ? AudioBus::Music : AudioBus::Effects; }

void AudioSource::onCreated() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    // Without a clip the source never counts as playing, so onUpdate does not reach the clip's
    // length.
    playing_ = clip != nullptr;
    position_ = 0.0f;
    // The source's earlier voice ends before the new one starts, so replaying does not stack the
    // clip; false spares running one-shots.
    engine().service<engine::AudioSystem>().stopVoices(this, false);
    engine().service<engine::AudioSystem>().startVoice({clip, 1.0f, volume, 0, loop, false, this, playsOn()});
    sentVolume_ = volume;
    engine().service<engine::AudioSystem>().record(
        {AudioEvent::Kind::Play, gameObject().path(), clip ? clip->name() : "", volume});
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!shot) return;
    engine().service<engine::AudioSystem>().startVoice(
        {shot, volumeScale, volume, 0, false, true, this, playsOn()});
    // The record holds the product: volume 0.5 with scale 0.5 is logged as 0.25.
    engine().service<engine::AudioSystem>().record(
        {AudioEvent::Kind::PlayOneShot, gameObject().path(), shot->name(), volume * volumeScale});
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0.0f;
    engine().service<engine::AudioSystem>().stopVoices(this, true);
    engine().service<engine::AudioSystem>().record(
        {AudioEvent::Kind::Stop, gameObject().path(), clip ? clip->name() : "", volume});
}

void AudioSource::onUpdate() {
    // The volume field is public and may change at any time, so it is compared each frame and
    // passed on only when it differs.
    if (volume != sentVolume_) {
        engine().service<engine::AudioSystem>().setSourceVolume(this, volume);
        sentVolume_ = volume;
    }
    if (!playing_ || engine().service<engine::AudioSystem>().paused()) return;
    // Sound runs on the wall clock: a paused game still lets a jingle finish.
    position_ += engine().time().unscaledDeltaTime();
    // A clip of 44100 samples at 22050 per second ends at 2 seconds.
    if (position_ < clip->length()) return;
    if (loop)
        position_ = 0.0f;
    else
        playing_ = false;
}

// Unlike Stop, this keeps the position and records no event.
void AudioSource::onDisable() {
    playing_ = false;
    engine().service<engine::AudioSystem>().stopVoices(this, true);
}

}  // namespace engine
