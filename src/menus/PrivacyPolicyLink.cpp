#include "menus/PrivacyPolicyLink.h"

void PrivacyPolicyLink::reflect(engine::FieldVisitor& v) {
    v.operation("PricvacyPolicyClick", &PrivacyPolicyLink::PricvacyPolicyClick);
}

void PrivacyPolicyLink::PricvacyPolicyClick() {}
