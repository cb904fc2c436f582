/*
 * Checks when the rating question appears, what its answers store, and which advert the exit
 * question shows. The rating tests build small scenes by hand and count visits; the count outlives
 * a single dialog and starts over with a new run, which freshRun() stands for here. The stored
 * answer lives in the preferences and survives that restart. The exit test uses the hub's own
 * dialog and switches it on and off.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "menus/ExitDialog.h"
#include "menus/RatingDialog.h"
#include "platform/core/PrefStore.h"
#include "platform/ui/Image.h"

namespace {

class MenuDialogsTest : public MenuFixture {
protected:
    // One first frame of the dialog's scene; true when it asked.
    bool visit() {
        // The panel starts hidden, so finding it active after one frame means that the dialog
        // opened it. Both objects are destroyed afterwards; the next visit gets a new component,
        // and only state kept outside it carries over.
        engine::GameObject& panel = engine.createObject("RateUs");
        panel.setActive(false);
        engine::GameObject& screen = engine.createObject("Screen");
        screen.addComponent<RatingDialog>()->RateUsDilog = &panel;
        engine.step(kFrame);
        const bool asked = panel.activeSelf();
        engine.destroy(screen);
        engine.destroy(panel);
        return asked;
    }
};

// Each letter is a visit: '.' a visit that does not ask, 'A' one that asks, '|' a new launch of the game.
TEST_F(MenuDialogsTest, TheRatingQuestionComesOnItsVisitOfTheRun) {
    struct Case {
        int answer;  // 0: none stored
        std::string visits;
    };
    // Without an answer, or after "later" or "no", the question comes on visits 4, 8 and 12; after
    // "rate us" on 10 and 20. In "..|...A" the two visits before the launch are forgotten: had
    // they counted, the second visit after it would ask. An unknown answer such as 7 keeps it
    // silent for all twelve.
    const std::vector<Case> cases = {
        {0, "...A...A...A"},
        {RatingDialog::RATING_RESPONSE_LATER, "...A...A"},
        {RatingDialog::RATING_RESPONSE_NO, "...A...A"},
        {RatingDialog::RATING_RESPONSE_RATEUS, ".........A.........A"},
        {0, "..|...A"},
        {RatingDialog::RATING_RESPONSE_RATEUS, ".....|.........A"},
        {7, "............"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + " " + c.visits);
        freshRun();
        prefs().deleteAll();
        // For 0 the key is left absent instead of being written as zero.
        if (c.answer != 0) prefs().setInt(RatingDialog::PREF_RATING_RESPONSE, c.answer);
        std::string seen;
        for (const char step : c.visits) {
            if (step == '|') {
                freshRun();
                seen += '|';
                continue;
            }
            seen += visit() ? 'A' : '.';
        }
        EXPECT_EQ(seen, c.visits);
    }
}

TEST_F(MenuDialogsTest, TheRatingAnswerIsKeptAndOnlyTheThreeTagsCount) {
    struct Case {
        std::string tag;
        int stored;  // 0: nothing stored, the dialog stays
    };
    for (const Case& c : {Case{"yes", RatingDialog::RATING_RESPONSE_RATEUS},
                          Case{"later", RatingDialog::RATING_RESPONSE_LATER},
                          Case{"no", RatingDialog::RATING_RESPONSE_NO}, Case{"Yes", 0}, Case{"", 0}}) {
        SCOPED_TRACE("tag \"" + c.tag + "\"");
        freshRun();
        prefs().deleteAll();
        // Unlike in visit(), the panel is not hidden first, so it is open when the answer arrives
        // and can be seen to close or stay.
        engine::GameObject& panel = engine.createObject("RateUs");
        RatingDialog& dialog = *engine.createObject("Screen").addComponent<RatingDialog>();
        dialog.RateUsDilog = &panel;
        engine.step(kFrame);
        dialog.eventHandler(c.tag);
        // Gives the panel time to close after a valid answer. Tags match exactly: "Yes" with a
        // capital stores nothing and leaves it open.
        engine.stepSeconds(0.3f);
        EXPECT_EQ(prefs().getInt(RatingDialog::PREF_RATING_RESPONSE), c.stored);
        EXPECT_EQ(panel.activeSelf(), c.stored == 0);
        engine.destroy(panel);
        engine.destroy(dialog.gameObject());
    }
}

TEST_F(MenuDialogsTest, TheExitQuestionShowsOneOfItsAdvertsEachTimeAndHidesAnEmptyFrame) {
    prefs().setInt("FirstTime", 1);
    prefs().setInt("savedFirstRun", 1);
    open(kHub);
    ExitDialog& dialog = component<ExitDialog>("Canvas/ExitDialog");
    engine::GameObject& advert = object("Canvas/ExitDialog/Dialog/Advert");
    // Opens the dialog again and again and collects the pictures seen while it is open. A hidden
    // advert frame adds nothing, so an empty set means that the frame stayed off each time.
    const auto openings = [&](int times) {
        std::set<std::string> pictures;
        for (int i = 0; i < times; ++i) {
            object("Canvas/ExitDialog").setActive(true);
            if (advert.activeSelf()) pictures.insert(advert.getComponent<engine::Image>()->sprite.str());
            object("Canvas/ExitDialog").setActive(false);
        }
        return pictures;
    };
    EXPECT_EQ(openings(40), (std::set<std::string>{"ad_range", "ad_rooftop"})) << "both come up in turn";
    // The list shrinks while the dialog is alive, perhaps below the last pick, so each opening has
    // to choose within the present size.
    dialog.adsArray.resize(1);
    EXPECT_EQ(openings(10), (std::set<std::string>{dialog.adsArray[0]._image.str()}));
    dialog.adsArray.clear();
    EXPECT_TRUE(openings(3).empty());
    EXPECT_EQ(dialog.picked(), -1);
}

}  // namespace
