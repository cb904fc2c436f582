#pragma once

#include "platform/audio/AudioSystem.h"

namespace engine {

class Engine;
class PrefStore;

// The player's master, music and effects volumes, kept in the profile in percent and handed to the audio
// system's buses.
class AudioVolumes {
public:
    static constexpr int kDefaultPercent = 100;

    // "MasterVolume", "MusicVolume" or "EffectsVolume".
    static const char* key(AudioBus bus);
    // A stored value outside 0..100 is damage and reads as the default.
    static int stored(const PrefStore& prefs, AudioBus bus);
    // Clamps to 0..100, stores it and applies it at once.
    static void store(Engine& engine, AudioBus bus, int percent);
    static void applyStored(Engine& engine);
};

}  // namespace engine
