/*
 * Steps down from high quality until a level's frame time fits the budget, fed one frame at a time
 * through addFrame. A level first settles, then collects samples; finishLevel judges them and
 * either stops or lowers the level and calls restart.
 */
#include "app/QualityProbe.h"

#include <algorithm>
#include <cmath>

namespace {

// Nearest rank: the smallest sample that at least `share` of the samples do not exceed.
double percentile(std::vector<double> samples, double share) {
    // With 45 samples and a share of 0.9 the rank is ceil(40.5) = 41, so index 40 is returned.
    // There must be at least one sample.
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples.size())));
    const auto index = std::clamp<std::size_t>(rank, 1, samples.size()) - 1;
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
    return samples[index];
}

}  // namespace

void QualityProbe::addFrame(double seconds) {
    if (done_) return;
    if (settleFrames_ < rules_.settleFrames || settleSeconds_ < rules_.settleSeconds) {
        ++settleFrames_;
        settleSeconds_ += seconds;
        return;
    }
    samples_.push_back(seconds);
    sampleSeconds_ += seconds;
    if (static_cast<int>(samples_.size()) >= rules_.sampleFrames && sampleSeconds_ >= rules_.sampleSeconds)
        finishLevel();
}

void QualityProbe::restart() {
    settleFrames_ = 0;
    settleSeconds_ = 0.0;
    sampleSeconds_ = 0.0;
    samples_.clear();
}

void QualityProbe::finishLevel() {
    const double frame = percentile(samples_, rules_.percentile);
    measured_.push_back({quality_, frame});
    // With the default rules the limit is 16.7 ms * 1.1, about 18.3 ms.
    if (frame <= rules_.budgetSeconds * (1.0 + rules_.allowance) ||
        quality_ == engine::GraphicsQuality::Low) {
        done_ = true;
        return;
    }
    quality_ = static_cast<engine::GraphicsQuality>(static_cast<int>(quality_) - 1);
    restart();
}
