/*
 * Checks how volume percentages in the preferences become bus volumes from 0 to 1. Stored values
 * are applied in one go, and a change made through store() is saved and heard without a further
 * call. The two paths treat a value out of range separately.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioVolumes.h"
#include "platform/core/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace engine {
namespace {

class AudioVolumesTest : public ::testing::Test {
protected:
    void SetUp() override { engine.setPrefs(std::make_unique<MemoryPrefStore>()); }
    float bus(AudioBus b) { return engine.service<engine::AudioSystem>().busVolume(b); }

    Engine engine;
};

TEST_F(AudioVolumesTest, StoredPercentsReachTheBusesAndDamagedOnesReadAsFull) {
    struct Case {
        int stored;
        float heard;
    };
    // A stored 0 is a valid silence and stays 0. Values outside 0 to 100, such as 101 or -3, count
    // as damaged and play at full volume.
    const Case cases[] = {{40, 0.4f}, {0, 0.0f}, {100, 1.0f}, {101, 1.0f}, {-3, 1.0f}, {1 << 30, 1.0f}};
    for (const Case& c : cases) {
        for (AudioBus b : {AudioBus::Master, AudioBus::Music, AudioBus::Effects})
            engine.prefs().setInt(AudioVolumes::key(b), c.stored);
        AudioVolumes::applyStored(engine);
        for (AudioBus b : {AudioBus::Master, AudioBus::Music, AudioBus::Effects})
            EXPECT_FLOAT_EQ(bus(b), c.heard) << AudioVolumes::key(b) << " " << c.stored;
    }
}

TEST_F(AudioVolumesTest, AChangeIsClampedStoredAndHeardAtOnce) {
    AudioVolumes::store(engine, AudioBus::Music, 30);
    EXPECT_FLOAT_EQ(bus(AudioBus::Music), 0.3f);
    EXPECT_EQ(engine.prefs().getInt("MusicVolume"), 30);
    // A new value is clamped before it is saved, so 250 is stored as 100.
    AudioVolumes::store(engine, AudioBus::Effects, 250);
    EXPECT_EQ(engine.prefs().getInt("EffectsVolume"), 100);
    EXPECT_FLOAT_EQ(bus(AudioBus::Master), 1.0f) << "untouched";
}

}  // namespace
}  // namespace engine
