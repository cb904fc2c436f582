#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/SpriteName.h"

namespace engine {

class PrefStore;

// One prize of the rewards package: what it pays ("gold", "money", or empty to go by the amount), how much,
// and its picture.
struct RewardRecord {
    std::string unit;
    int reward = 0;
    SpriteName picture;

    void reflect(FieldVisitor& v);
};

enum class RewardKind { Daily, Timed };

// What the daily and the timed rewards share: the one payer that credits a claim, the class-wide claim
// events, and the local clock's stamps.
class RewardClaims {
public:
    // Credits a prize inside the claim's transaction; false refuses it, and then nothing of the claim is
    // kept.
    using Payer = std::function<bool(const RewardRecord&)>;
    // Daily: the day claimed, from 1. Timed: the index claimed, from 0.
    using Listener = std::function<void(int)>;
    static constexpr std::uint64_t kTicksPerSecond = 10000000ull;
    static constexpr std::uint64_t kTicksPerDay = 86400ull * kTicksPerSecond;

    static void setPayer(Payer payer);
    static void resetClassWideState();

    // Returns the token that unsubscribes.
    static int subscribe(RewardKind kind, Listener listener);
    static void unsubscribe(int token);

    // The claim whole or not at all, in one synced transaction: the payer's credit, then `keep` (the claim's
    // own record). False, with nothing written, when there is no payer or it refuses the prize.
    static bool pay(PrefStore& store, const RewardRecord& prize, const std::function<void()>& keep);
    static void raise(RewardKind kind, int value);

    // A stamp is the tick count in decimal; anything else (empty, signs, spaces, too large) reads as 0.
    static std::uint64_t readStamp(const std::string& text);

    // A claim is due when `wait` ticks have passed since the stamp. A stamp after `now` (the clock was put
    // back, or the prize was claimed while it ran ahead) waits for the clock to pass it: a stamp is never
    // moved back, since a clock put back and then forward again would otherwise pay twice.
    static bool dueAfter(std::uint64_t stamp, std::uint64_t now, std::uint64_t wait);
    // The same by calendar day: due once the local date has moved on past the stamp's.
    static bool dueNextDay(std::uint64_t stamp, std::uint64_t now);
};

}  // namespace engine
