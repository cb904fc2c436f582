/*
 * Keeps clips by name, a log of plays and stops, and the voices now sounding, and mixes those
 * voices into a float buffer. startVoice puts a voice on the list, stopVoices and setSourceVolume
 * find it again by its source, and mix moves it on and drops it once it has run out. One mutex
 * guards the voice list and the writes of the volumes and the pause flag, since mix may run on a
 * device's thread; clips and events are handled without it.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    engine_.setClipLookup([this](const std::string& name) { return clip(name); });
}

// The lookup set by the constructor captures this, so it is cleared before the object goes.
AudioSystem::~AudioSystem() { engine_.setClipLookup(nullptr); }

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

void AudioSystem::setVolume(float volume) {
    std::lock_guard lock(voicesMutex_);
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSystem::busVolume(AudioBus bus) const {
    std::lock_guard lock(voicesMutex_);
    return busVolumes_[static_cast<std::size_t>(bus)];
}

void AudioSystem::setBusVolume(AudioBus bus, float volume) {
    std::lock_guard lock(voicesMutex_);
    busVolumes_[static_cast<std::size_t>(bus)] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSystem::gain(const Voice& voice) const {
    // The mutex is not recursive, so code already holding it, such as mix, calls mixGain directly.
    std::lock_guard lock(voicesMutex_);
    return mixGain(voice);
}

float AudioSystem::mixGain(const Voice& voice) const {
    const auto bus = [this](AudioBus b) { return busVolumes_[static_cast<std::size_t>(b)]; };
    return voice.volumeScale * voice.sourceVolume * volume_ * bus(AudioBus::Master) * bus(voice.bus);
}

void AudioSystem::setPaused(bool paused) {
    std::lock_guard lock(voicesMutex_);
    paused_ = paused;
}

void AudioSystem::record(AudioEvent event) {
    // Drops the oldest 10000 in one go once 20000 are held, so the shift is rare; playCount then
    // counts what remains.
    if (events_.size() >= kKeptEvents) events_.erase(events_.begin(), events_.begin() + kKeptEvents / 2);
    events_.push_back(std::move(event));
}

int AudioSystem::playCount(const std::string& clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
        return e.clip == clip && e.kind != AudioEvent::Kind::Stop;
    }));
}

}  // namespace engine

namespace engine {

void AudioSystem::startVoice(Voice voice) {
    // mix dereferences the clip unchecked, so a null one has to stop here.
    if (!voice.clip || voice.clip->empty()) return;
    if (deviceMixing_) voice.clip->samples();
    std::lock_guard lock(voicesMutex_);
    voices_.push_back(std::move(voice));
}

void AudioSystem::stopVoices(const AudioSource* source, bool oneShotsToo) {
    std::lock_guard lock(voicesMutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source && (oneShotsToo || !v.oneShot); });
}

void AudioSystem::setSourceVolume(const AudioSource* source, float volume) {
    std::lock_guard lock(voicesMutex_);
    for (Voice& v : voices_)
        if (v.source == source) v.sourceVolume = volume;
}

std::vector<Voice> AudioSystem::voices() const {
    std::lock_guard lock(voicesMutex_);
    return voices_;
}

void AudioSystem::mix(float* out, std::size_t frames) {
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(voicesMutex_);
    if (paused_) return;
    for (Voice& v : voices_) {
        const std::vector<float>& samples = v.clip->samples();
        const float gain = mixGain(v);
        for (std::size_t i = 0; i < frames && v.position < samples.size(); ++i) {
            out[i] += samples[v.position++] * gain;
            // Wrapping on the last sample keeps a loop from resting at the end, where the erase
            // below would drop it: 3 samples over 5 frames play 0 1 2 0 1.
            if (v.loop && v.position == samples.size()) v.position = 0;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->samples().size(); });
    // Clamped after the sum, so 0.8 + 0.7 gives 1.0 whatever the order of the voices.
    for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
