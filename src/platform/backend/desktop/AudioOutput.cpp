/*
 * Opens the default SDL audio device and feeds it from AudioSystem::mix. The constructor stops
 * after logging if no device opens; the destructor releases whatever was obtained.
 */
#include "platform/backend/desktop/AudioOutput.h"

#include <SDL.h>

#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/DebugLog.h"

namespace engine {

AudioOutput::AudioOutput(AudioSystem& audio, DebugLog& log) : audio_(audio) {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystem_) {
        SDL_AudioSpec wanted{};
        wanted.freq = AudioClip::kSampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        wanted.callback = &AudioOutput::fill;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // Allowing no changes makes SDL convert, so fill can count on mono floats.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    }
    if (!device_) {
        log.write(std::string(kNoDevice) + " (" + SDL_GetError() + ")");
        return;
    }
    // SDL opens a device paused, so this flag is set before the first callback.
    audio_.setDeviceMixing(true);
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_) {
        // Closed first, so fill no longer runs when the flag drops.
        SDL_CloseAudioDevice(device_);
        audio_.setDeviceMixing(false);
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::fill(void* self, std::uint8_t* stream, int bytes) {
    auto& output = *static_cast<AudioOutput*>(self);
    // In mono a float is a frame: 2048 bytes are 512 frames.
    output.audio_.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
}

}  // namespace engine
