#include "profile/CheckSound.h"

#include "platform/core/GameObject.h"
#include "profile/PlayerPrefManager.h"

void CheckSound::onStart() { source(); }

// Found on first use as well: a controller may ask for a sound before this
// component's own first frame has come round.
engine::AudioSource* CheckSound::source() {
    if (!audioSource) audioSource = gameObject().getComponent<engine::AudioSource>();
    return audioSource.get();
}

void CheckSound::Play() {
    if (PlayerPrefManager::GetBgMusic() != 0) return;
    if (engine::AudioSource* s = source()) s->Play();
}
