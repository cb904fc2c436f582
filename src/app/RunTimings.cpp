/*
 * Takes two moments, each a wall time paired with the engine's unscaled time, and prints the span
 * between them. frameStarted fills each one once and report only reads them, so it can be called
 * whether or not they were reached.
 */
#include "app/RunTimings.h"

#include <iomanip>
#include <sstream>

#include "level/LevelManager.h"
#include "platform/core/Engine.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

}  // namespace

RunTimings::Moment RunTimings::now() const { return {Clock::now(), engine_.time().unscaledTime()}; }

void RunTimings::frameStarted() {
    // The first call comes before any frame has run, so it can mark no end of one.
    if (!ranFrame_) {
        ranFrame_ = true;
        return;
    }
    // A frame that only loaded, the scene not started yet, is not the run's first.
    if (!firstFrame_ && engine_.scenes().loading().done) firstFrame_ = now();
    if (!result_ && LevelManager::LevelEnd) result_ = now();
}

void RunTimings::report(std::ostream& out) const {
    if (!firstFrame_) {
        out << "timing: the run ended within its first frame\n";
        return;
    }
    // Formatting in a local stream keeps fixed and the precision from sticking to the caller's
    // stream.
    std::ostringstream lines;
    if (!result_) {
        lines << "timing: no result screen\n";
    } else {
        const double game = result_->gameSeconds - firstFrame_->gameSeconds;
        const double wall = milliseconds(result_->wall - firstFrame_->wall);
        // 30 game seconds in 15000 ms give 1000 * 30 / 15000 = 2x.
        lines << std::fixed << std::setprecision(3) << "timing: result screen after " << game << " game s played in "
              << wall << " ms, " << std::setprecision(0) << 1000.0 * game / wall << "x real time\n";
    }
    out << lines.str();
}
