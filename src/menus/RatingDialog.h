#pragma once

#include <string>

#include "platform/core/Component.h"

// Asks for a rating on every fourth start of its scene in a run while the player has not chosen to
// rate, and on every tenth once they have; the answer is kept in the profile.
class RatingDialog : public engine::Component {
    SNIPER_COMPONENT(RatingDialog)

public:
    static constexpr const char* PREF_RATING_RESPONSE = "RATING_RESPONSE";
    static constexpr const char* PREF_NO_OF_TIMES_PLAYED = "NO_OF_TIMES_PLAYED";
    static constexpr int RATING_RESPONSE_RATEUS = 1;
    static constexpr int RATING_RESPONSE_LATER = 2;
    static constexpr int RATING_RESPONSE_NO = 3;

    engine::Ref<engine::GameObject> RateUsDilog;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;

    void eventHandler(const std::string& btnTag);
};
