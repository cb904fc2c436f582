/*
 * Checks when a clip's samples are made by counting calls to its maker function. They are made on
 * the first read, once for several threads, and reading the length or starting a voice does not
 * cause it. While a device is mixing, starting a voice makes them at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace engine {
namespace {

// A clip made on first read is made once, whoever reads first; a voice alone does not make it.
TEST(AudioClipTest, SamplesAreMadeOnceOnFirstReadFromAnyThread) {
    // Atomic because the maker may run on whichever reader thread comes first.
    std::atomic<int> made{0};
    const auto clip = std::make_shared<AudioClip>("hum", 4410, [&made] {
        ++made;
        return std::vector<float>(4410, 0.25f);
    });
    // The length follows from the sample count given up front: 4410 samples at 22050 a second are
    // 0.2 seconds.
    EXPECT_FLOAT_EQ(clip->length(), 0.2f);
    Engine engine;
    engine.service<AudioSystem>().startVoice({clip});
    EXPECT_EQ(made, 0) << "starting a voice made the samples";

    std::vector<std::thread> readers;
    std::vector<float> firsts(4, 0.0f);
    for (std::size_t i = 0; i < firsts.size(); ++i)
        readers.emplace_back([&clip, &firsts, i] { firsts[i] = clip->samples().front(); });
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(firsts, std::vector<float>(4, 0.25f));

    std::vector<float> mixed(8);
    // Mixing reads the same samples again, so the count must stay at 1.
    engine.service<AudioSystem>().mix(mixed.data(), mixed.size());
    EXPECT_EQ(mixed, std::vector<float>(8, 0.25f));
    EXPECT_EQ(made, 1);
}

TEST(AudioClipTest, AVoiceStartedWhileADeviceMixesMakesItsSamplesAtOnce) {
    int made = 0;
    const auto clip = std::make_shared<AudioClip>("hum", 10, [&made] {
        ++made;
        return std::vector<float>(10, 0.5f);
    });
    Engine engine;
    engine.service<AudioSystem>().setDeviceMixing(true);
    engine.service<AudioSystem>().startVoice({clip});
    EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace engine
