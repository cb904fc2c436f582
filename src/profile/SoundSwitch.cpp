#include "profile/SoundSwitch.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "profile/BgMusic.h"
#include "profile/PlayerPrefManager.h"

void setSoundSwitch(engine::Engine& engine, int flag) {
    PlayerPrefManager::SetBgMusic(flag);
    applySoundSwitch(engine);
}

void applySoundSwitch(engine::Engine& engine) {
    const bool on = PlayerPrefManager::GetBgMusic() == 0;
    engine.service<engine::AudioSystem>().setVolume(on ? 1.0f : 0.0f);
    if (BgMusic* music = BgMusic::Instance()) music->Apply();
}
