#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Service.h"

namespace engine {

class AudioSource;
class Engine;

// Every source plays on one bus; the master bus scales them all.
enum class AudioBus { Master, Music, Effects };

// What an audio source did, as tests and the headless backend see it.
struct AudioEvent {
    enum class Kind { Play, PlayOneShot, Stop };
    Kind kind;
    std::string source;  // object path of the audio source
    std::string clip;
    float volume;
};

// One clip being heard. The mixer never dereferences the source: it only names
// the voice's owner so stops and volume changes find it.
struct Voice {
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1.0f;   // the one-shot's own scale
    float sourceVolume = 1.0f;  // the owning source's volume, kept current
    std::size_t position = 0;   // next sample to play
    bool loop = false;
    bool oneShot = false;
    const AudioSource* source = nullptr;
    AudioBus bus = AudioBus::Effects;
};

// Clips by name, the global volume and pause, the record of every play and stop,
// and the playing voices, which a device mixer reads from its own thread. Scene
// files find their clips here.
class AudioSystem : public Service {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    void addClip(std::shared_ptr<AudioClip> clip);
    // Null when no clip of that name exists.
    std::shared_ptr<AudioClip> clip(const std::string& name) const;

    // The global volume, which the sound switch turns to 0 or 1.
    float volume() const { return volume_; }
    void setVolume(float volume);
    // The player's volume of a bus, 0..1; a voice is heard at global x master x its own bus.
    float busVolume(AudioBus bus) const;
    void setBusVolume(AudioBus bus, float volume);
    // What a voice's samples are multiplied by in the mix now.
    float gain(const Voice& voice) const;
    bool paused() const { return paused_; }
    void setPaused(bool paused);

    void record(AudioEvent event);
    const std::vector<AudioEvent>& events() const { return events_; }
    // Plays of a clip so far, counting one-shots.
    int playCount(const std::string& clip) const;
    void clearEvents() { events_.clear(); }

    // While a device mixes, a voice's clip is synthesised as it starts, on the game thread, rather than
    // by the mixer, which would hold the voices' lock meanwhile.
    void setDeviceMixing(bool mixing) { deviceMixing_ = mixing; }
    void startVoice(Voice voice);
    // Ends the source's voices: its played clip, and its one-shots too when asked.
    void stopVoices(const AudioSource* source, bool oneShotsToo);
    void setSourceVolume(const AudioSource* source, float volume);
    std::vector<Voice> voices() const;
    // Writes `frames` mono samples at the clip rate and moves every voice on;
    // writes silence and holds the voices while paused.
    void mix(float* out, std::size_t frames);

private:
    // The voices' lock held.
    float mixGain(const Voice& voice) const;

    Engine& engine_;
    mutable std::mutex voicesMutex_;
    std::vector<Voice> voices_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::vector<AudioEvent> events_;
    float volume_ = 1.0f;
    std::array<float, 3> busVolumes_{1.0f, 1.0f, 1.0f};
    bool paused_ = false;
    bool deviceMixing_ = false;
};

}  // namespace engine
