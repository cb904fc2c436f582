#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Engine;
}

using UpdateValue = std::function<void()>;

// Rewarded-video state shared by every scene, and the event currency labels
// listen to after a payout.
class Data : public engine::Component {
    SNIPER_COMPONENT(Data)

public:
    static constexpr int kMoneyOfferType = 0;
    static constexpr int kGoldOfferType = 1;
    static constexpr int kFlatBonusType = 2;

    // A watch-video offer of the shop: its index, the videos it needs and what it pays once they are in.
    struct VideoOffer {
        int index = -1;
        int need = 0;
        int pays = 0;
    };

    // 0 money offer of the shop, 1 gold offer of the shop, 2 flat money bonus.
    static int AdType;
    // The offers the next completed videos of types 1 and 0 count toward, as the shop last asked; kept
    // here so a video that ends after its shop has closed still counts.
    static VideoOffer GoldOffer;
    static VideoOffer MoneyOffer;
    // Puts the class-wide values back as a fresh launch finds them.
    static void resetClassWideState();

    // Returns the token that unsubscribes the callback.
    static int SubscribeOnUpdateValue(UpdateValue callback);
    static void UnsubscribeOnUpdateValue(int token);
    static void RaiseOnUpdateValue();

    // What a rewarded video watched to the end pays, by the type its request was made for: type 2 the
    // flat money bonus; types 1 and 0 count toward the waiting gold or money offer, which pays and starts
    // again once its count reaches its need. Each is one synced change, then the value-update event.
    static void RewardedAdWatched(engine::Engine& engine, int type);
    // The profile key counting the videos watched toward offer `index` of a type (1 gold, 0 money).
    static std::string videoCountKey(int type, int index);

    // The first one stays for the whole run; a later scene's copy removes its own object.
    void onCreated() override;

private:
    struct Subscriber {
        int token;
        UpdateValue callback;
    };
    using SubscriberList = std::vector<Subscriber>;

    static void countVideo(engine::Engine& engine, int type);
    static void replaceSubscribers(const std::function<SubscriberList(const SubscriberList&)>& change);

    static std::atomic<std::shared_ptr<const SubscriberList>> OnUpdateValue;
    static std::atomic<int> nextToken;
    static engine::Ref<Data> instance;
};
