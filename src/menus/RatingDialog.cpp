/*
 * Counts starts of the scene, decides from the count and the stored answer whether to open the
 * rating panel, and stores the button the player picks.
 */
#include "menus/RatingDialog.h"

#include "menus/MenuLinks.h"
#include "menus/MenuLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "profile/GameManager.h"

void RatingDialog::reflect(engine::FieldVisitor& v) {
    field(v, "RateUsDilog", RateUsDilog);
    v.operation("eventHandler", &RatingDialog::eventHandler);
}

// The counter starts again with each launch; it is written once a visit, so a start cut short leaves it
// old or new.
void RatingDialog::onStart() {
    engine::PrefStore& prefs = engine().prefs();
    GameManager& session = GameManager::Instance();
    // The first start of a run ignores the stored count; later ones find the session flag set and
    // go on from it.
    const int before = session.IsGameStart ? prefs.getInt(PREF_NO_OF_TIMES_PLAYED) : 0;
    session.IsGameStart = true;
    const int visits = before + 1;
    const int answer = prefs.getInt(PREF_RATING_RESPONSE, RATING_RESPONSE_LATER);
    // With 3 stored and no answer yet, visits is 4 and the default of later makes ask true; 0 is
    // then stored, so the next start counts as 1.
    const bool ask = (visits == 10 && answer == RATING_RESPONSE_RATEUS) ||
                     (visits == 4 && (answer == RATING_RESPONSE_LATER || answer == RATING_RESPONSE_NO));
    prefs.setInt(PREF_NO_OF_TIMES_PLAYED, ask ? 0 : visits);
    if (ask) menus::showPanel(*this, RateUsDilog.get());
}

void RatingDialog::eventHandler(const std::string& btnTag) {
    int answer = 0;
    if (btnTag == "no")
        answer = RATING_RESPONSE_NO;
    else if (btnTag == "yes")
        answer = RATING_RESPONSE_RATEUS;
    else if (btnTag == "later")
        answer = RATING_RESPONSE_LATER;
    else
        return;
    // An unknown tag has returned by now, leaving the answer and the panel as they were.
    engine().prefs().setInt(PREF_RATING_RESPONSE, answer);
    if (answer == RATING_RESPONSE_RATEUS) menus::openLink(engine(), menus::Link::StoreListing);
    menus::hidePanel(*this, RateUsDilog.get());
}
