/*
 * Moves bus volumes between the preference store, which holds whole percents, and AudioSystem,
 * which takes fractions. store writes and applies one bus; applyStored reads back all three and
 * applies them.
 */
#include "platform/audio/AudioVolumes.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"

namespace engine {

namespace {
constexpr AudioBus kBuses[] = {AudioBus::Master, AudioBus::Music, AudioBus::Effects};

void apply(Engine& engine, AudioBus bus, int percent) {
    engine.service<engine::AudioSystem>().setBusVolume(bus, static_cast<float>(percent) / 100.0f);
}
}  // namespace

const char* AudioVolumes::key(AudioBus bus) {
    switch (bus) {
        case AudioBus::Master:
            return "MasterVolume";
        case AudioBus::Music:
            return "MusicVolume";
        case AudioBus::Effects:
            break;
    }
    return "EffectsVolume";
}

int AudioVolumes::stored(const PrefStore& prefs, AudioBus bus) {
    const int percent = prefs.getInt(key(bus), kDefaultPercent);
    // Out of range falls to the default, not to the nearest bound: -5 reads as 100, not 0.
    return percent < 0 || percent > 100 ? kDefaultPercent : percent;
}

void AudioVolumes::store(Engine& engine, AudioBus bus, int percent) {
    // Clamped before writing, so that stored accepts the value later.
    percent = std::clamp(percent, 0, 100);
    engine.prefs().setInt(key(bus), percent);
    apply(engine, bus, percent);
}

void AudioVolumes::applyStored(Engine& engine) {
    for (AudioBus bus : kBuses) apply(engine, bus, stored(engine.prefs(), bus));
}

}  // namespace engine
