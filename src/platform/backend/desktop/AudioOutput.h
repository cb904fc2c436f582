#pragma once

#include <cstdint>

namespace engine {

class AudioSystem;
class DebugLog;

// The sound device, fed by the audio system's mixer from SDL's audio thread
// (mono floats at the clip rate; SDL converts to what the device takes).
// Without a device the game plays silently after one log line.
class AudioOutput {
public:
    static constexpr const char* kNoDevice = "No audio device: playing silently";

    AudioOutput(AudioSystem& audio, DebugLog& log);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool open() const { return device_ != 0; }

private:
    static void fill(void* self, std::uint8_t* stream, int bytes);

    AudioSystem& audio_;
    std::uint32_t device_ = 0;
    bool subsystem_ = false;
};

}  // namespace engine
