/*
 * Checks an advert card's settings and passes a press of its close button to the advert service,
 * which decides whether the card closes.
 */
#include "platform/packages/AdCard.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace engine {

void AdCard::reflect(FieldVisitor& v) {
    field(v, "kind", kind);
    if (kind != "banner" && kind != "interstitial" && kind != "rewarded")
        v.refuse("kind", "must be banner, interstitial or rewarded");
    field(v, "countdown", countdown, Need::Optional);
    field(v, "closeButton", closeButton, Need::Optional);
    v.operation("Close", &AdCard::Close);
}

AdKind AdCard::adKind() const {
    // Kinds other than banner and rewarded fall through to Interstitial, so even an unknown string
    // gives a valid kind.
    if (kind == "banner") return AdKind::Banner;
    return kind == "rewarded" ? AdKind::Rewarded : AdKind::Interstitial;
}

void AdCard::Close() { engine().service<AdService>().close(adKind()); }

}  // namespace engine
