#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"

namespace engine {

// A sound emitter on a scene object. Plays and stops are recorded by the audio
// system; the desktop backend mixes the playing sources.
class AudioSource : public Component {
    SNIPER_COMPONENT(AudioSource)

public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    // "effects" or "music": whose volume setting the source follows.
    std::string bus = "effects";

    void reflect(FieldVisitor& v) override;

    // Starts the source's own clip from the beginning.
    void Play();
    // Plays a clip over whatever the source is already playing; Stop ends it too.
    void PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip started by Play.
    float playbackPosition() const { return position_; }

    void onCreated() override;
    void onUpdate() override;
    void onDisable() override;

    AudioBus playsOn() const;

private:
    bool playing_ = false;
    float position_ = 0.0f;
    float sentVolume_ = 1.0f;  // the volume the playing voices were last given
};

}  // namespace engine
