#pragma once

#include <string>
#include <vector>

namespace engine {

// A sound: mono samples at a fixed rate, generated from a recipe at start-up.
class AudioClip {
public:
    static constexpr int kSampleRate = 22050;

    AudioClip(std::string name, std::vector<float> samples)
        : name_(std::move(name)), samples_(std::move(samples)) {}

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }

private:
    std::string name_;
    std::vector<float> samples_;
};

}  // namespace engine
