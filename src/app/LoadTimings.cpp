/*
 * Times scene loads by reading a steady clock at each frame start. frameStarted first closes the
 * frame that just ended, calls report once the load is done, and only then looks for a load to
 * begin timing.
 */
#include "app/LoadTimings.h"

#include <algorithm>
#include <iomanip>

#include "platform/core/Engine.h"

namespace {

// Taken while the program's statics are made, just before main.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

double seconds(std::chrono::steady_clock::duration span) {
    return std::chrono::duration<double>(span).count();
}

}  // namespace

void LoadTimings::frameStarted() {
    const auto now = Clock::now();
    if (loadStarted_) {
        // lastFrame_ holds a value here, since loadStarted_ is only set after it. The finishing
        // frame enters the maximum before report prints it.
        longest_ = std::max(longest_, seconds(now - *lastFrame_));
        if (engine_.scenes().loading().done) report(now);
    }
    lastFrame_ = now;
    // By now report has cleared loadStarted_, so a load already pending begins its own measurement
    // at this same instant.
    const bool loading = engine_.scenes().hasPending() || !engine_.scenes().loading().done;
    if (loading && !loadStarted_) loadStarted_ = now;
}

void LoadTimings::report(Clock::time_point now) {
    out_ << std::fixed << std::setprecision(3);
    if (!played_) {
        const double unix = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        out_ << "timing: first frame " << seconds(now - kProgramStart) << " s\n"
             << "timing: first frame at unix time " << std::setprecision(6) << unix << " s\n"
             << std::setprecision(3);
    }
    out_ << "timing: load " << seconds(now - *loadStarted_) << " s\n";
    out_ << "timing: longest load frame " << longest_ << " s\n";
    out_ << std::defaultfloat;
    played_ = true;
    loadStarted_.reset();
    longest_ = 0.0;
}
