/*
 * Measures the wait since the last press from the device's local clock and formats what is left.
 * load brings in the stored stamp and must precede secondsLeft, which compares it with the current
 * tick count.
 */
#include "menus/BonusGate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/DeviceServices.h"
#include "platform/packages/RewardClaims.h"

namespace {
// One tick is therefore 100 nanoseconds.
constexpr std::uint64_t kTicksPerMillisecond = 10000;
}  // namespace

void BonusGate::load(engine::Engine& engine) {
    lastBonusGet = engine::RewardClaims::readStamp(engine.prefs().getString(key_));
}

float BonusGate::secondsLeft(engine::Engine& engine, float msToWait) {
    const std::uint64_t now = engine.service<engine::DeviceServices>().localTicks();
    if (lastBonusGet > now) pressedAt(stampNow(engine));
    // The difference is taken in integers, because full tick counts are too large for a float to
    // hold exactly. A wait of 60000 ms with 45000 elapsed leaves 15 seconds.
    const std::uint64_t elapsedMs = (now - lastBonusGet) / kTicksPerMillisecond;
    const auto elapsed = static_cast<float>(static_cast<double>(elapsedMs));
    return (msToWait - elapsed) / 1000.0f;
}

std::uint64_t BonusGate::stampNow(engine::Engine& engine) {
    const std::uint64_t now = engine.service<engine::DeviceServices>().localTicks();
    engine.prefs().setString(key_, std::to_string(now));
    return now;
}

std::string BonusGate::countdown(float seconds) const {
    const auto whole = static_cast<long long>(std::ceil(std::max(seconds, 0.0f)));
    char text[96];
    // 3725.2 seconds round up to 3726, which splits into 1 hour, 02 minutes and 06 seconds.
    std::snprintf(text, sizeof text, "%lld%s%02lld%s%02lld%s", whole / 3600, units_.hours, whole / 60 % 60,
                  units_.minutes, whole % 60, units_.seconds);
    return text;
}
