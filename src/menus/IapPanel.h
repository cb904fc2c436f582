#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"

// Plays a rewarded video for a reward type. Each request keeps the type it was made for and answers once:
// a video watched to the end runs the reward dispatch for that type, one closed early pays nothing, and a
// later request or a repeated answer changes nothing of an earlier one.
class IapPanel : public engine::Component {
    SNIPER_COMPONENT(IapPanel)

public:
    using Answer = std::function<void(bool completed, const std::string& advertiser)>;

    void reflect(engine::FieldVisitor& v) override;

    void ShowRewardedAd(int type);
    void CompleteMethod(bool completed, const std::string& advertiser);
    // The answer one request hands the advert service.
    Answer request(int type);
};
