#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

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
