#include "app/QualityPick.h"

#include <cstdio>
#include <string>

namespace {

const char* name(engine::GraphicsQuality quality) {
    switch (quality) {
        case engine::GraphicsQuality::Low:
            return "low";
        case engine::GraphicsQuality::Medium:
            return "medium";
        case engine::GraphicsQuality::High:
            break;
    }
    return "high";
}

std::string milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000.0);
    return text;
}

// "Graphics: quality medium picked, frames 14.2 ms (high 23.5 ms)": the pick first, the levels that
// did not fit after it.
std::string pickLine(const std::vector<QualityProbe::Measure>& measured) {
    const QualityProbe::Measure& pick = measured.back();
    std::string line = std::string("Graphics: quality ") + name(pick.quality) + " picked, frames " +
                       milliseconds(pick.frameSeconds);
    if (measured.size() == 1) return line;
    line += " (";
    for (std::size_t i = 0; i + 1 < measured.size(); ++i) {
        if (i > 0) line += ", ";
        line += std::string(name(measured[i].quality)) + " " + milliseconds(measured[i].frameSeconds);
    }
    return line + ")";
}

}  // namespace

std::optional<engine::GraphicsQuality> QualityPick::stored(const engine::PrefStore& prefs) {
    // A value that is not a whole number reads as the fallback, which no level has.
    const int value = prefs.getInt(kProfileKey, -1);
    if (value < static_cast<int>(engine::GraphicsQuality::Low) ||
        value > static_cast<int>(engine::GraphicsQuality::High))
        return std::nullopt;
    return static_cast<engine::GraphicsQuality>(value);
}

QualityPick::QualityPick(engine::Engine& engine, QualityProbe::Rules rules) : engine_(engine), probe_(rules) {
    engine_.setGraphicsQuality(probe_.quality());
}

void QualityPick::frameDone(double seconds) {
    if (done()) return;
    // The pick alone writes the key, once it is done: a level stored meanwhile is the player's choice on
    // the settings screen, which stands.
    if (stored(engine_.prefs())) {
        overruled_ = true;
        return;
    }
    probe_.addFrame(seconds);
    // A load waiting now begins in the next frame, and a staged one goes on over several.
    if (engine_.scenes().hasPending() || !engine_.scenes().loading().done) probe_.restart();
    engine_.setGraphicsQuality(probe_.quality());
    if (probe_.done()) store();
}

void QualityPick::store() {
    engine_.prefs().setInt(kProfileKey, static_cast<int>(probe_.quality()));
    engine_.log().write(pickLine(probe_.measured()));
}
