#pragma once

#include <vector>

#include "platform/core/Engine.h"

// Finds the highest graphics quality whose frames fit the budget on this machine, fed the work time of
// each frame drawn. Each level is drawn a while before it is timed (shaders, textures and caches settle
// in its first frames), then timed over a window of frames; one that does not fit hands over to the
// next level down, and low is kept when nothing fits.
class QualityProbe {
public:
    struct Rules {
        double budgetSeconds = 1.0 / 60.0;
        int settleFrames = 10;
        double settleSeconds = 0.5;
        int sampleFrames = 45;
        double sampleSeconds = 1.5;
        // A level fits when this share of its frames does: the median hides stutter that players see.
        double percentile = 0.9;
        // A share over the budget still taken as fitting: behind vsync a frame that makes the display's
        // refresh is timed at the period plus timer jitter, and one that misses it at twice the period.
        double allowance = 0.1;
    };
    struct Measure {
        engine::GraphicsQuality quality;
        double frameSeconds;
    };

    QualityProbe() : QualityProbe(Rules{}) {}
    explicit QualityProbe(Rules rules) : rules_(rules) {}

    // The level the next frame is to be drawn at.
    engine::GraphicsQuality quality() const { return quality_; }
    // One frame's work at quality(), the wait for the display left out.
    void addFrame(double seconds);
    // The frames after a scene load time the load, not play: the level settles again.
    void restart();
    bool done() const { return done_; }
    // The levels timed so far, highest first; once done the last one is the pick.
    const std::vector<Measure>& measured() const { return measured_; }

private:
    void finishLevel();

    Rules rules_;
    engine::GraphicsQuality quality_ = engine::GraphicsQuality::High;
    int settleFrames_ = 0;
    double settleSeconds_ = 0.0;
    double sampleSeconds_ = 0.0;
    std::vector<double> samples_;
    std::vector<Measure> measured_;
    bool done_ = false;
};
