/*
 * Forwards a button press to menus::openLink; the operation string repeats the method's spelling
 * exactly.
 */
#include "menus/PrivacyPolicyLink.h"

#include "menus/MenuLinks.h"

void PrivacyPolicyLink::reflect(engine::FieldVisitor& v) {
    v.operation("PricvacyPolicyClick", &PrivacyPolicyLink::PricvacyPolicyClick);
}

void PrivacyPolicyLink::PricvacyPolicyClick() { menus::openLink(engine(), menus::Link::PrivacyPolicy); }
