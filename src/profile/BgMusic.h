#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {
class AudioSource;
}

// The run's one music player, kept across scene loads: a looping track that Apply plays while the sound
// switch ("PlayerState") is 0 and stops otherwise. A copy in a later scene hands the player its own track
// (none: silence) and removes itself, so the music goes on across screens that share a track.
class BgMusic : public engine::Component {
    SNIPER_COMPONENT(BgMusic)

public:
    std::shared_ptr<engine::AudioClip> track;
    float volume = 0.6f;

    static BgMusic* Instance() { return instance.get(); }
    static void resetClassWideState();

    void reflect(engine::FieldVisitor& v) override;
    void onCreated() override;
    void onStart() override;
    void Apply();

private:
    engine::AudioSource& source();
    void take(const std::shared_ptr<engine::AudioClip>& next, float nextVolume);

    static engine::Ref<BgMusic> instance;
    engine::Ref<engine::AudioSource> source_;
};
