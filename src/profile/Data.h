#pragma once

#include <atomic>
#include <functional>
#include <memory>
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
    // 0 money offer of the shop, 1 gold offer of the shop, 2 flat money bonus.
    static int AdType;
    // Puts the class-wide values back as a fresh launch finds them.
    static void resetClassWideState();

    // Returns the token that unsubscribes the callback.
    static int SubscribeOnUpdateValue(UpdateValue callback);
    static void UnsubscribeOnUpdateValue(int token);
    static void RaiseOnUpdateValue();

    // What a rewarded video watched to the end pays, by the type its request was made for: type 2 the
    // flat money bonus, in one synced change and then the value-update event. Types 0 and 1 count towards
    // the shop's offers, which no scene has yet, so they pay nothing.
    static void RewardedAdWatched(engine::Engine& engine, int type);

    // The first one stays for the whole run; a later scene's copy removes its own object.
    void onCreated() override;

private:
    struct Subscriber {
        int token;
        UpdateValue callback;
    };
    using SubscriberList = std::vector<Subscriber>;

    static void replaceSubscribers(const std::function<SubscriberList(const SubscriberList&)>& change);

    static std::atomic<std::shared_ptr<const SubscriberList>> OnUpdateValue;
    static std::atomic<int> nextToken;
    static engine::Ref<Data> instance;
};
