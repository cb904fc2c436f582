#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

// Plays its audio source only while the profile's sound switch is on.
class CheckSound : public engine::Component {
    SNIPER_COMPONENT(CheckSound)

public:
    void onStart() override;
    void Play();
    engine::AudioSource* source();

private:
    engine::Ref<engine::AudioSource> audioSource;
};
