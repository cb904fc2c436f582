#pragma once

#include "platform/core/Component.h"

// A privacy button that opens the privacy policy, with no click sound.
class PrivacyPolicyLink : public engine::Component {
    SNIPER_COMPONENT(PrivacyPolicyLink)

public:
    void reflect(engine::FieldVisitor& v) override;
    void PricvacyPolicyClick();
};
