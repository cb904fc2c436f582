#include "platform/packages/AdService.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/packages/AdCard.h"
#include "platform/ui/Button.h"
#include "platform/ui/ModalStack.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

const char* consentName(AdConsent consent) {
    switch (consent) {
        case AdConsent::Personalised:
            return "personalised";
        case AdConsent::NotPersonalised:
            return "not personalised";
        case AdConsent::NotAsked:
            break;
    }
    return "not asked";
}

}  // namespace

// House adverts know nothing of the player, so the answer changes no card; it is kept to be honest about it.
void AdService::initialize(AdConsent consent) {
    if (initialized_) return;
    initialized_ = true;
    consent_ = consent;
    engine_.log().write(std::string("Adverts: house adverts only, consent ") + consentName(consent));
}

double AdService::now() const { return engine_.time().unscaledTime(); }

bool AdService::open(AdKind kind) const { return slot(kind).open; }

void AdService::begin(AdKind kind, const char* templateName) {
    initialize(consent_);
    Showing& showing = slot(kind);
    showing = {nullptr, now(), true};
    ++counts_[static_cast<int>(kind)];
    if (engine_.hasAssets() && engine_.loader().hasTemplate(templateName)) {
        GameObject& card = engine_.instantiate(engine_.loader().prefab(templateName));
        engine_.keepAcrossLoads(card);
        showing.card = &card;
    }
    tell(kind);
}

void AdService::end(AdKind kind) {
    Showing& showing = slot(kind);
    if (GameObject* card = showing.card.get()) engine_.destroy(*card);
    showing = {};
}

void AdService::showBanner() {
    if (!open(AdKind::Banner)) begin(AdKind::Banner, "AdBanner");
}

void AdService::hideBanner() { end(AdKind::Banner); }

// A card over every screen change would stand between the player and every level, so one shown stays the
// last for a while.
void AdService::showInterstitial() {
    if (open(AdKind::Interstitial)) return;
    if (counts_[static_cast<int>(AdKind::Interstitial)] > 0 &&
        now() - lastInterstitial_ < kInterstitialSpacingSeconds)
        return;
    lastInterstitial_ = now();
    begin(AdKind::Interstitial, "AdInterstitial");
}

void AdService::showRewarded(Completion done) {
    if (open(AdKind::Rewarded)) {
        if (done) done(false, kAdvertiser);
        return;
    }
    rewardedDone_ = std::move(done);
    begin(AdKind::Rewarded, "AdRewarded");
}

float AdService::secondsLeft(AdKind kind) const {
    const Showing& showing = slot(kind);
    if (!showing.open || kind == AdKind::Banner) return 0.0f;
    const double span = kind == AdKind::Rewarded ? kRewardedSeconds : kInterstitialLockSeconds;
    return static_cast<float>(std::max(0.0, span - (now() - showing.since)));
}

void AdService::close(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            hideBanner();
            return;
        case AdKind::Interstitial:
            if (open(kind) && secondsLeft(kind) <= 0.0f) end(kind);
            return;
        case AdKind::Rewarded:
            if (open(kind)) finishRewarded(false);
            return;
    }
}

// The callback goes last, so whatever it asks of the service finds the card gone.
void AdService::finishRewarded(bool completed) {
    end(AdKind::Rewarded);
    Completion done = std::move(rewardedDone_);
    rewardedDone_ = nullptr;
    if (done) done(completed, kAdvertiser);
}

void AdService::debugLog(const std::string& line) {
    if (debugMode_) engine_.log().write("Adverts debug: " + line);
}

void AdService::update(float /*seconds*/) {
    if (open(AdKind::Rewarded) && secondsLeft(AdKind::Rewarded) <= 0.0f) finishRewarded(true);
    tell(AdKind::Interstitial);
    tell(AdKind::Rewarded);
    keepBannerOffDialogs();
}

// A banner drawn over a question would hide its lowest buttons, so it steps aside while one is open.
void AdService::keepBannerOffDialogs() {
    GameObject* banner = slot(AdKind::Banner).card.get();
    if (!banner) return;
    const bool free = engine_.service<ModalStack>().empty();
    if (banner->activeSelf() != free) banner->setActive(free);
}

// The card shows whole seconds left, counting down to the moment it closes or may be closed.
void AdService::tell(AdKind kind) {
    const Showing& showing = slot(kind);
    GameObject* object = showing.card.get();
    AdCard* card = object ? object->getComponent<AdCard>() : nullptr;
    if (!card) return;
    const int left = static_cast<int>(std::ceil(secondsLeft(kind)));
    if (Button* button = card->closeButton.get())
        button->interactable = kind == AdKind::Rewarded || left == 0;
    Text* label = card->countdown.get();
    if (!label) return;
    if (kind == AdKind::Rewarded)
        label->text = "Reward in " + std::to_string(left);
    else
        label->text = left > 0 ? "Close in " + std::to_string(left) : "";
}

}  // namespace engine
