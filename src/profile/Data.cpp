/*
 * Pays for rewarded videos and tells subscribers that a balance may have changed.
 * RewardedAdWatched either adds the flat bonus or hands the video to countVideo, which counts it
 * toward the offer left in GoldOffer or MoneyOffer. Both commit the profile change before raising
 * the event, so a callback reads the new amounts. The offers, the event and the payouts are static
 * and need no instance.
 */
#include "profile/Data.h"

#include <algorithm>
#include <string>

#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "profile/PlayerPrefManager.h"
#include "profile/Saturating.h"

namespace {
constexpr int kFlatBonusMoney = 500;
}  // namespace

int Data::AdType = 0;
Data::VideoOffer Data::GoldOffer;
Data::VideoOffer Data::MoneyOffer;
// The list is never edited in place but swapped whole; it starts empty rather than null because
// RaiseOnUpdateValue dereferences it unchecked.
std::atomic<std::shared_ptr<const Data::SubscriberList>> Data::OnUpdateValue{
    std::make_shared<const SubscriberList>()};
std::atomic<int> Data::nextToken{1};
engine::Ref<Data> Data::instance;

// Tokens keep counting, so a late unsubscribe from an earlier run never removes a new subscriber.
void Data::resetClassWideState() {
    AdType = 0;
    GoldOffer = {};
    MoneyOffer = {};
    OnUpdateValue.store(std::make_shared<const SubscriberList>());
    instance = nullptr;
}

namespace {
const engine::ClassWideState::Owner kClassWideState(&Data::resetClassWideState);
}  // namespace

// Copies, changes and swaps the list. When another thread has swapped first, the failed exchange
// loads that newer list into current and change runs again on it, so no update is lost. change may
// therefore run several times and must do nothing but build a list.
void Data::replaceSubscribers(const std::function<SubscriberList(const SubscriberList&)>& change) {
    auto current = OnUpdateValue.load();
    auto next = std::make_shared<const SubscriberList>(change(*current));
    while (!OnUpdateValue.compare_exchange_weak(current, next))
        next = std::make_shared<const SubscriberList>(change(*current));
}

int Data::SubscribeOnUpdateValue(UpdateValue callback) {
    // Taken outside the lambda, so a repeated swap attempt keeps the same token.
    const int token = nextToken++;
    replaceSubscribers([&](const SubscriberList& list) {
        SubscriberList copy = list;
        copy.push_back({token, callback});
        return copy;
    });
    return token;
}

void Data::UnsubscribeOnUpdateValue(int token) {
    replaceSubscribers([token](const SubscriberList& list) {
        SubscriberList copy;
        for (const Subscriber& s : list)
            if (s.token != token) copy.push_back(s);
        return copy;
    });
}

void Data::RaiseOnUpdateValue() {
    // A snapshot, so a subscriber may unsubscribe while being called.
    const auto subscribers = OnUpdateValue.load();
    for (const Subscriber& s : *subscribers) s.callback();
}

void Data::RewardedAdWatched(engine::Engine& engine, int type) {
    engine.log().write("Reward Received");
    if (type == kFlatBonusType) {
        // SetMoney writes to the current engine's store, so engine must be that one for the write
        // to belong to this transaction.
        engine::PrefTransaction bonus(engine.prefs(), engine::PrefDurability::Synced);
        PlayerPrefManager::SetMoney(saturatingAdd(PlayerPrefManager::GetMoney(), kFlatBonusMoney));
        bonus.commit();
        RaiseOnUpdateValue();
    } else if (type == kGoldOfferType || type == kMoneyOfferType) {
        countVideo(engine, type);
    }
}

// Index 2 gives GetWatchVideoGold2 for gold and GetWatchVideo2 for any other type.
std::string Data::videoCountKey(int type, int index) {
    return (type == kGoldOfferType ? "GetWatchVideoGold" : "GetWatchVideo") + std::to_string(index);
}

// The count and the pay land together, so a video is never paid twice nor counted without its pay; a count
// already past the need (an edited profile, a need lowered since) pays at the next video.
void Data::countVideo(engine::Engine& engine, int type) {
    const VideoOffer& offer = type == kGoldOfferType ? GoldOffer : MoneyOffer;
    // A default offer (index -1, need 0) stops here, before a key is built from its index.
    if (offer.index < 0 || offer.need < 1) {
        engine.log().write("No watch-video offer waits for this video; nothing counted");
        return;
    }
    engine.log().write("Watch Status Called");
    engine::PrefStore& prefs = engine.prefs();
    const std::string key = videoCountKey(type, offer.index);
    const char* currency = type == kGoldOfferType ? "gold" : "money";
    engine::PrefTransaction count(prefs, engine::PrefDurability::Synced);
    // With a need of 3 the stored count goes 0, 1, 2; the third video makes watched 3, which pays
    // and puts the count back to 0. A negative stored count is taken as 0.
    const int watched = saturatingAdd(std::max(prefs.getInt(key), 0), 1);
    if (watched >= offer.need) {
        prefs.setInt(currency, saturatingAdd(prefs.getInt(currency), offer.pays));
        prefs.setInt(key, 0);
    } else {
        prefs.setInt(key, watched);
    }
    count.commit();
    RaiseOnUpdateValue();
}

void Data::onCreated() {
    engine().keepAcrossLoads(gameObject());
    if (!instance)
        instance = this;
    else
        engine().destroy(gameObject());
}
