/*
 * Looks for the ButtonSFX object until one is held; clicks then go to the shared ButtonClick
 * instance, not to that object.
 */
#include "profile/ButtonSoundLookup.h"

#include "platform/core/Engine.h"
#include "profile/ButtonClick.h"

void ButtonSoundLookup::lookUp(engine::Engine& engine) {
    if (SFX) return;
    SFX = engine.find("ButtonSFX");
    IsSFXAvailable = true;
}

void ButtonSoundLookup::playButton() const {
    if (!IsSFXAvailable) return;
    if (ButtonClick* player = ButtonClick::Instance()) player->PlayButtonSound();
}
