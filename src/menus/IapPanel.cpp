/*
 * Sends a request for a rewarded video together with a callback that carries everything needed to
 * settle it. The callback logs the outcome through the panel and then runs the reward dispatch if
 * the video was completed.
 */
#include "menus/IapPanel.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/packages/AdService.h"
#include "profile/Data.h"

void IapPanel::reflect(engine::FieldVisitor& v) { v.operation("ShowRewardedAd", &IapPanel::ShowRewardedAd); }

void IapPanel::ShowRewardedAd(int type) {
    Data::AdType = type;
    engine().service<engine::AdService>().showRewarded(request(type));
}

IapPanel::Answer IapPanel::request(int type) {
    // Shared on purpose: copies of the std::function all point to the same flag, so whichever copy
    // answers first silences the others.
    auto answered = std::make_shared<bool>(false);
    engine::Ref<IapPanel> self(this);
    engine::Engine* game = &engine();
    return [self, game, type, answered](bool completed, const std::string& advertiser) {
        if (*answered) return;
        *answered = true;
        // The panel may be gone when the video ends, in which case only the log is skipped; the
        // reward uses the captured engine and type.
        if (IapPanel* panel = self.get()) panel->CompleteMethod(completed, advertiser);
        if (completed) Data::RewardedAdWatched(*game, type);
    };
}

void IapPanel::CompleteMethod(bool completed, const std::string& advertiser) {
    const std::string line =
        "Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False");
    engine().log().write(line);
    engine().service<engine::AdService>().debugLog(line);
}
