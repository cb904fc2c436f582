/*
 * Checks sound in two stages: the mixer alone, then the mixer read by an SDL audio device. The
 * AudioMix tests start voices through AudioSource components and pull samples straight from
 * AudioSystem, so time moves by exactly the frames they ask for and positions can be compared
 * exactly. The DiskAudio tests let SDL's disk driver pull the same mixer in real time, so they
 * wait for its file to grow and judge stretches of it by their peak. The variables that choose the
 * driver must be set before AudioOutput opens.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/desktop/AudioOutput.h"
#include "platform/core/Engine.h"

namespace engine {
namespace {

// The sine advances 0.3 radians a sample, so a period is about 21 samples. A window of 64 samples
// therefore holds several full swings, and its peak comes close to the amplitude.
std::shared_ptr<AudioClip> tone(const char* name, std::size_t samples, float amplitude = 0.5f) {
    std::vector<float> data(samples);
    for (std::size_t i = 0; i < samples; ++i) data[i] = amplitude * std::sin(static_cast<float>(i) * 0.3f);
    return std::make_shared<AudioClip>(name, std::move(data));
}

// The range is cut at the end of the data, and an empty range gives 0, the same as silence. A test
// that expects silence should therefore know that its range holds samples.
float peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float highest = 0.0f;
    for (std::size_t i = from; i < to && i < samples.size(); ++i)
        highest = std::max(highest, std::abs(samples[i]));
    return highest;
}

class AudioMix : public ::testing::Test {
protected:
    AudioSource& source(std::shared_ptr<AudioClip> clip, float volume = 1.0f, bool loop = false) {
        AudioSource& s = *engine.createObject("Speaker").addComponent<AudioSource>();
        s.clip = std::move(clip);
        s.volume = volume;
        s.loop = loop;
        return s;
    }
    std::vector<float> mix(std::size_t frames) {
        // Mixed samples are clamped to 1, so the 9 put in beforehand shows up in a comparison if
        // the mixer leaves a frame unwritten or adds to what the buffer held.
        std::vector<float> out(frames, 9.0f);
        engine.service<engine::AudioSystem>().mix(out.data(), frames);
        return out;
    }

    Engine engine;
};

TEST_F(AudioMix, ScalesEachVoiceBySourceShotAndGlobalVolume) {
    const auto clip = std::make_shared<AudioClip>("flat", std::vector<float>(100, 0.5f));
    AudioSource& speaker = source(clip, 0.8f);
    engine.service<engine::AudioSystem>().setVolume(0.5f);
    speaker.Play();
    speaker.PlayOneShot(clip, 0.5f);
    // The played clip gives 0.5 * 0.8 * 0.5 = 0.2 and the one-shot half of that, 0.1, so the first
    // frame is 0.3.
    EXPECT_FLOAT_EQ(mix(1)[0], 0.5f * 0.8f * 0.5f + 0.5f * 0.8f * 0.5f * 0.5f);
    speaker.volume = 0.4f;
    engine.step(0.01f);  // the source hands its new volume to its voices
    EXPECT_FLOAT_EQ(mix(1)[0], 0.5f * 0.4f * 0.5f * 1.5f);
}

TEST_F(AudioMix, EachBusVolumeScalesOnlyItsSourcesAndMasterScalesAll) {
    struct Case {
        float master, music, effects;
    };
    const Case cases[] = {{1, 1, 1}, {1, 0.5f, 1}, {1, 1, 0.25f}, {0.5f, 0.5f, 0.2f}, {0, 1, 1}};
    const auto flat = std::make_shared<AudioClip>("flat", std::vector<float>(100, 0.5f));
    AudioSource& song = source(flat, 1.0f, true);
    // The other source keeps its default bus, which the expectations below count as effects.
    song.bus = "music";
    AudioSource& shot = source(flat, 1.0f, true);
    AudioSystem& audio = engine.service<engine::AudioSystem>();
    audio.setVolume(0.8f);
    for (const Case& c : cases) {
        audio.setBusVolume(AudioBus::Master, c.master);
        audio.setBusVolume(AudioBus::Music, c.music);
        audio.setBusVolume(AudioBus::Effects, c.effects);
        song.Play();
        EXPECT_FLOAT_EQ(mix(1)[0], 0.5f * 0.8f * c.master * c.music) << "music alone";
        song.Stop();
        shot.Play();
        EXPECT_FLOAT_EQ(mix(1)[0], 0.5f * 0.8f * c.master * c.effects) << "effects alone";
        // The song was stopped before the shot started, so the shot's voice is the one at index 0.
        EXPECT_FLOAT_EQ(audio.gain(audio.voices()[0]), 0.8f * c.master * c.effects);
        shot.Stop();
    }
}

TEST_F(AudioMix, VoicesEndWithTheirClipUnlessLoopingAndTheSumIsClamped) {
    const auto shortClip = std::make_shared<AudioClip>("short", std::vector<float>{0.9f, 0.9f, 0.9f});
    source(shortClip).Play();
    source(shortClip, 1.0f, true).Play();
    const std::vector<float> out = mix(8);
    // Both voices sound for three frames, where 0.9 + 0.9 = 1.8 is clamped to 1. From the fourth
    // frame the looping one is left alone at 0.9, and eight frames make it wrap twice.
    EXPECT_EQ(out, (std::vector<float>{1.0f, 1.0f, 1.0f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_EQ(engine.service<engine::AudioSystem>().voices().size(), 1u);
}

TEST_F(AudioMix, StopPauseAndDisableSilenceTheSource) {
    AudioSource& speaker = source(tone("hum", 1000), 1.0f, true);
    speaker.Play();
    speaker.PlayOneShot(tone("shot", 1000));
    EXPECT_GT(peak(mix(64), 0, 64), 0.1f);
    engine.service<engine::AudioSystem>().setPaused(true);
    EXPECT_EQ(peak(mix(64), 0, 64), 0.0f);
    engine.service<engine::AudioSystem>().setPaused(false);
    // The first mix moved the voice to 64. The mix made during the pause returned silence without
    // moving it on.
    EXPECT_EQ(engine.service<engine::AudioSystem>().voices()[0].position, 64u)
        << "a pause holds the voices where they were";
    speaker.Stop();
    EXPECT_EQ(peak(mix(64), 0, 64), 0.0f);
    speaker.Play();
    // No mix runs between this and the check, so disabling the object has to drop the voice by
    // itself.
    speaker.gameObject().setActive(false);
    EXPECT_TRUE(engine.service<engine::AudioSystem>().voices().empty());
}

TEST_F(AudioMix, PlayRestartsTheClipButKeepsOneShots) {
    AudioSource& speaker = source(tone("hum", 1000));
    speaker.Play();
    speaker.PlayOneShot(tone("shot", 1000));
    mix(100);
    speaker.Play();
    const std::vector<Voice> voices = engine.service<engine::AudioSystem>().voices();
    ASSERT_EQ(voices.size(), 2u);
    // Both voices stood at 100 when Play was called again. The clip's old voice is replaced by a
    // new one at the end of the list, which moves the one-shot to index 0.
    EXPECT_TRUE(voices[0].oneShot);
    EXPECT_EQ(voices[0].position, 100u);
    EXPECT_EQ(voices[1].position, 0u);
}

// The disk driver writes the device stream to a file of mono floats.
class DiskAudio : public ::testing::Test {
protected:
    void SetUp() override {
        file = (std::filesystem::path(::testing::TempDir()) / (std::to_string(::getpid()) + "-mix.raw"))
                   .string();
        // Progress is measured by the file's size, so a file left from an earlier run would count
        // as samples already written.
        std::filesystem::remove(file);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        output = std::make_unique<AudioOutput>(engine.service<engine::AudioSystem>(), engine.log());
        if (!output->open()) GTEST_SKIP() << "this SDL has no disk audio driver";
        speaker = engine.createObject("Speaker").addComponent<AudioSource>();
        speaker->clip = tone("hum", 22050);
        speaker->loop = true;
    }
    // Runs after a skipped SetUp too. The output goes first, so the device is closed before the
    // variables that chose it are cleared.
    void TearDown() override {
        output.reset();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    std::size_t written() const {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(file, error);
        return error ? 0 : static_cast<std::size_t>(bytes) / sizeof(float);
    }
    // Waits for the device thread to write `more` samples; the bound only guards
    // a stuck device.
    std::size_t waitFor(std::size_t more) const {
        // The target counts from the size at the time of the call. The wait ends after about 10
        // seconds (2000 * 5 ms) even if the target was missed, and the real size is returned.
        const std::size_t target = written() + more;
        for (int i = 0; i < 2000 && written() < target; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return written();
    }
    std::vector<float> samples() {
        // Closing the device first stops the file from growing and brings out its buffered tail,
        // so the size taken below matches what is read. The output is gone after this call.
        output.reset();
        std::ifstream in(file, std::ios::binary);
        std::vector<float> data(written());
        in.read(reinterpret_cast<char*>(data.data()),
                static_cast<std::streamsize>(data.size() * sizeof(float)));
        return data;
    }

    static constexpr std::size_t kBuffer = 512;
    Engine engine;
    std::unique_ptr<AudioOutput> output;
    AudioSource* speaker = nullptr;
    std::string file;
};

TEST_F(DiskAudio, WritesTheSourceWhilePlayingAndSilenceOnceStopped) {
    speaker->Play();
    const std::size_t playing = waitFor(4 * kBuffer);
    speaker->Stop();
    const std::size_t stopped = waitFor(8 * kBuffer);
    const std::vector<float> data = samples();
    ASSERT_GE(data.size(), stopped);
    // Looks at the last 1024 samples before Stop, where a tone of amplitude 0.5 should peak well
    // above 0.3.
    EXPECT_GT(peak(data, playing - 2 * kBuffer, playing), 0.3f);
    // The file lags the device by its stdio buffer, and one buffer may have been
    // mixed before Stop.
    EXPECT_EQ(peak(data, playing + 4 * kBuffer, stopped), 0.0f);
}

TEST_F(DiskAudio, GlobalPauseSilencesTheStream) {
    speaker->Play();
    const std::size_t playing = waitFor(4 * kBuffer);
    engine.service<engine::AudioSystem>().setPaused(true);
    const std::size_t paused = waitFor(8 * kBuffer);
    const std::vector<float> data = samples();
    EXPECT_GT(peak(data, playing - 2 * kBuffer, playing), 0.3f);
    EXPECT_EQ(peak(data, playing + 4 * kBuffer, paused), 0.0f);
}

TEST(AudioDevice, MissingDeviceMeansSilentPlayWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Engine engine;
    {
        AudioOutput output(engine.service<engine::AudioSystem>(), engine.log());
        // The output is destroyed at the end of this block, before the log is counted, so closing
        // it must not add a second line either.
        EXPECT_FALSE(output.open());
    }
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(engine.log().lines().size(), 1u);
    EXPECT_TRUE(engine.log().contains(AudioOutput::kNoDevice));
}

}  // namespace
}  // namespace engine
