/*
 * Plays the click sound through one kept object: the first created becomes the instance, and a
 * later copy is destroyed.
 */
#include "profile/ButtonClick.h"

#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "profile/PlayerPrefManager.h"

engine::Ref<ButtonClick> ButtonClick::instance;

void ButtonClick::resetClassWideState() { instance = nullptr; }

namespace {
const engine::ClassWideState::Owner kClassWideState(&ButtonClick::resetClassWideState);
}  // namespace

void ButtonClick::onCreated() {
    engine().keepAcrossLoads(gameObject());
    if (!instance)
        instance = this;
    else
        engine().destroy(gameObject());
}

void ButtonClick::onStart() { audioSource = gameObject().getComponent<engine::AudioSource>(); }

void ButtonClick::PlayButtonSound() {
    // The source is looked up in onStart, so a press before that, or on an object without one,
    // makes no sound.
    if (PlayerPrefManager::GetBgMusic() != 0 || !audioSource) return;
    audioSource->PlayOneShot(ButtonSound);
}
