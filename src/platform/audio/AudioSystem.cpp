#include "platform/audio/AudioSystem.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::size_t kKeptEvents = 20000;
}

void AudioSystem::addClip(std::shared_ptr<AudioClip> clip) {
    const std::string name = clip->name();
    clips_[name] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioSystem::clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

void AudioSystem::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::record(AudioEvent event) {
    if (events_.size() >= kKeptEvents) events_.erase(events_.begin(), events_.begin() + kKeptEvents / 2);
    events_.push_back(std::move(event));
}

int AudioSystem::playCount(const std::string& clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
        return e.clip == clip && e.kind != AudioEvent::Kind::Stop;
    }));
}

}  // namespace engine
