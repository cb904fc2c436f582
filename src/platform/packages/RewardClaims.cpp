/*
 * Holds the class-wide payer and listeners for reward claims, and the tick arithmetic that decides
 * when a claim is due. pay runs the credit and the claim's own record inside one transaction;
 * raising the event is a separate call left to the caller.
 */
#include "platform/packages/RewardClaims.h"

#include <charconv>
#include <memory>
#include <vector>

#include "platform/core/ClassWideState.h"
#include "platform/core/Limits.h"
#include "platform/core/PrefStore.h"

namespace engine {

namespace {

struct Subscriber {
    int token;
    RewardKind kind;
    RewardClaims::Listener listener;
};

RewardClaims::Payer thePayer;
std::vector<Subscriber> subscribers;
// Not reset with the rest, so a token from before a reset cannot remove a later subscriber.
int nextToken = 1;

const ClassWideState::Owner kClassWideState(&RewardClaims::resetClassWideState);

}  // namespace

void RewardRecord::reflect(FieldVisitor& v) {
    field(v, "unit", unit);
    field(v, "reward", reward, within(0, 1000000000));
    field(v, "picture", picture);
}

void RewardClaims::setPayer(Payer payer) { thePayer = std::move(payer); }

void RewardClaims::resetClassWideState() {
    thePayer = nullptr;
    subscribers.clear();
}

int RewardClaims::subscribe(RewardKind kind, Listener listener) {
    subscribers.push_back({nextToken, kind, std::move(listener)});
    return nextToken++;
}

void RewardClaims::unsubscribe(int token) {
    std::erase_if(subscribers, [token](const Subscriber& s) { return s.token == token; });
}

bool RewardClaims::pay(PrefStore& store, const RewardRecord& prize, const std::function<void()>& keep) {
    if (!thePayer) return false;
    // Opened before the payer runs, so the credit falls inside it; a refusal returns without
    // reaching commit.
    PrefTransaction claim(store, PrefDurability::Synced);
    if (!thePayer(prize)) return false;
    keep();
    claim.commit();
    return true;
}

// A copy, so a listener may unsubscribe while being called.
void RewardClaims::raise(RewardKind kind, int value) {
    // A listener removed during the round is still called from the copy, and one added waits for
    // the next raise.
    const std::vector<Subscriber> listening = subscribers;
    for (const Subscriber& s : listening)
        if (s.kind == kind) s.listener(value);
}

std::uint64_t RewardClaims::readStamp(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The stop check refuses trailing characters, so "12a" gives 0 and not 12.
    if (text.empty() || error != std::errc() || stop != end) return 0;
    return value;
}

bool RewardClaims::dueAfter(std::uint64_t stamp, std::uint64_t now, std::uint64_t wait) {
    // The first test also guards the unsigned subtraction, which would wrap to a huge wait for a
    // stamp after now.
    return stamp <= now && now - stamp >= wait;
}

bool RewardClaims::dueNextDay(std::uint64_t stamp, std::uint64_t now) {
    // Compares whole days, not elapsed time: a claim at 23:59 is due again at 00:01.
    return now / kTicksPerDay > stamp / kTicksPerDay;
}

}  // namespace engine
