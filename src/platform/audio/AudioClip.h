#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A sound: mono samples at a fixed rate. A clip made from a recipe knows its length at once and
// synthesises its samples when they are first read, so a run that never mixes never pays for them.
class AudioClip {
public:
    static constexpr int kSampleRate = 22050;
    using Synthesis = std::function<std::vector<float>()>;

    AudioClip(std::string name, std::vector<float> samples)
        : name_(std::move(name)), count_(samples.size()), samples_(std::move(samples)) {}
    // `synthesis` must make exactly `count` samples.
    AudioClip(std::string name, std::size_t count, Synthesis synthesis)
        : name_(std::move(name)), count_(count), synthesis_(std::move(synthesis)) {}
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // The mixing thread may be the first to read them.
    const std::vector<float>& samples() const {
        std::call_once(made_, [this] {
            if (synthesis_) samples_ = synthesis_();
            synthesis_ = nullptr;
        });
        return samples_;
    }
    bool empty() const { return count_ == 0; }
    float length() const { return static_cast<float>(count_) / kSampleRate; }

private:
    std::string name_;
    std::size_t count_;
    mutable std::once_flag made_;
    mutable Synthesis synthesis_;
    mutable std::vector<float> samples_;
};

}  // namespace engine
