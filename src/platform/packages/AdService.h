#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"

namespace engine {

class AdCard;
class Engine;
class GameObject;

// The player's answer to the advert question, as the start screen stores it.
enum class AdConsent { NotAsked = 0, Personalised = 1, NotPersonalised = 2 };
enum class AdKind { Banner, Interstitial, Rewarded };

// House adverts: the game's own cards, never a network. A banner is a strip at the bottom; an interstitial
// a card whose close button wakes after two seconds; a rewarded video a sponsor card counting down a few
// seconds, which reports completed (advertiser "House") when the count ends and not completed when closed
// early. Cards are copies of the templates AdBanner, AdInterstitial and AdRewarded kept across scene loads,
// so they are drawn in a window and counted headless alike; everything runs on the unscaled clock.
class AdService : public Service {
public:
    using Completion = std::function<void(bool completed, const std::string& advertiser)>;
    static constexpr float kInterstitialLockSeconds = 2.0f;
    // Requests within this many seconds of the last interstitial shown are let go.
    static constexpr float kInterstitialSpacingSeconds = 180.0f;
    static constexpr float kRewardedSeconds = 5.0f;
    static constexpr const char* kAdvertiser = "House";

    explicit AdService(Engine& engine) : engine_(engine) {}

    // The consent is handed over before anything is shown; a show before it starts with "not asked".
    void initialize(AdConsent consent);
    bool initialized() const { return initialized_; }
    AdConsent consent() const { return consent_; }

    void showBanner();
    void hideBanner();
    bool bannerShown() const { return open(AdKind::Banner); }
    void showInterstitial();
    // A video already playing answers a second request at once as not completed.
    void showRewarded(Completion done);
    // What a card's close button asks: an interstitial closes once its lock is over, a rewarded video at any
    // time (early: not completed).
    void close(AdKind kind);
    bool open(AdKind kind) const;
    // Seconds left of the card's lock or count, 0 when over or not open.
    float secondsLeft(AdKind kind) const;

    // Lines shown only while debug mode is on (into the log, headless or not).
    void debugLog(const std::string& line);
    void setDebugMode(bool on) { debugMode_ = on; }

    int shown(AdKind kind) const { return counts_[static_cast<int>(kind)]; }

    void update(float seconds) override;

private:
    struct Showing {
        Ref<GameObject> card;
        double since = 0.0;
        bool open = false;
    };

    Showing& slot(AdKind kind) { return showing_[static_cast<int>(kind)]; }
    const Showing& slot(AdKind kind) const { return showing_[static_cast<int>(kind)]; }
    void begin(AdKind kind, const char* templateName);
    void end(AdKind kind);
    void finishRewarded(bool completed);
    void tell(AdKind kind);
    void keepBannerOffDialogs();
    double now() const;

    Engine& engine_;
    bool initialized_ = false;
    bool debugMode_ = false;
    AdConsent consent_ = AdConsent::NotAsked;
    Showing showing_[3];
    int counts_[3] = {0, 0, 0};
    double lastInterstitial_ = 0.0;
    Completion rewardedDone_;
};

}  // namespace engine
