#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

// What an audio source did, as tests and the headless backend see it.
struct AudioEvent {
    enum class Kind { Play, PlayOneShot, Stop };
    Kind kind;
    std::string source;  // object path of the audio source
    std::string clip;
    float volume;
};

// Clips by name, the global volume and pause, and the record of every play and stop.
class AudioSystem {
public:
    void addClip(std::shared_ptr<AudioClip> clip);
    // Null when no clip of that name exists.
    std::shared_ptr<AudioClip> clip(const std::string& name) const;

    float volume() const { return volume_; }
    void setVolume(float volume);
    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }

    void record(AudioEvent event);
    const std::vector<AudioEvent>& events() const { return events_; }
    // Plays of a clip so far, counting one-shots.
    int playCount(const std::string& clip) const;
    void clearEvents() { events_.clear(); }

private:
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::vector<AudioEvent> events_;
    float volume_ = 1.0f;
    bool paused_ = false;
};

}  // namespace engine
