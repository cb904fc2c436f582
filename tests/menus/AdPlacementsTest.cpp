/*
 * Runs ad placements on a headless engine and checks what they leave in the profile, the log and
 * the scene. Rewarded videos are asked for through a shop panel or straight from the ad service,
 * and the way a video ends decides whether its callback reports it as completed. Table-driven
 * tests build a new AdStage for each row, while the fixture tests share the engine of GameFixture.
 * Frames have to be stepped between a request and the checks, because cards, banners and placement
 * components act as the engine runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "menus/AdsInitializer.h"
#include "menus/IapPanel.h"
#include "menus/ShowBanner.h"
#include "menus/ShowInterstitial.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/AdCard.h"
#include "platform/packages/AdService.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"
#include "profile/Data.h"
#include "support/DrawnControl.h"
#include "support/GameFixture.h"

namespace {

using engine::AdKind;

// A fresh launch with a shop panel asking for videos.
class AdStage {
public:
    // The engine is prepared before the first object is created on it. The panel belongs to that
    // object, so the pointer is good only while this stage lives.
    AdStage() {
        testsupport::prepareHeadlessGame(engine);
        panel = engine.createObject("Shop").addComponent<IapPanel>();
    }
    engine::AdService& ads() { return engine.service<engine::AdService>(); }
    int money() { return engine.prefs().getInt("money"); }
    // Counts lines, not occurrences: each comparison is a bool that adds 0 or 1, so a fragment
    // found twice in one line still counts once.
    int logged(const std::string& fragment) {
        int n = 0;
        for (const std::string& line : engine.log().lines()) n += line.find(fragment) != std::string::npos;
        return n;
    }

    engine::Engine engine;
    IapPanel* panel = nullptr;
};

class AdPlacementsTest : public GameFixture {
protected:
    engine::AdService& ads() { return engine.service<engine::AdService>(); }
};

// The flat bonus (type 2) pays 500 money; the shop's types pay nothing while no shop exists.
TEST(AdPlacements, ARewardedVideoPaysOnceAndOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        int type;
        float watchSeconds;  // how long before the player closes it; past the count it closes by itself
        bool secondRequest;  // another video asked for while this one plays
        int paid;
        const char* line;
    };
    const Case cases[] = {
        {"watched", 2, 6.0f, false, 500, "Closed rewarded from: House -> Completed True"},
        {"closed early", 2, 2.0f, false, 0, "Closed rewarded from: House -> Completed False"},
        {"second request meanwhile", 2, 6.0f, true, 500, "Closed rewarded from: House -> Completed True"},
        {"shop offer type", 0, 6.0f, false, 0, "Closed rewarded from: House -> Completed True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdStage stage;
        // A balance other than zero shows that the prize is added and does not replace what was
        // there: 100 becomes 600 after a paid video.
        stage.engine.prefs().setInt("money", 100);
        stage.panel->ShowRewardedAd(c.type);
        stage.engine.stepFrames(1);
        ASSERT_TRUE(stage.ads().open(AdKind::Rewarded));
        ASSERT_NE(stage.engine.find("AdRewarded"), nullptr) << "the card is drawn from its template";
        // Type 1 overwrites Data::AdType, yet the row still expects the 500 of type 2. The running
        // video therefore has to remember the type it was asked with and not read the shared value
        // when it ends.
        if (c.secondRequest) stage.panel->ShowRewardedAd(1);
        EXPECT_EQ(Data::AdType, c.secondRequest ? 1 : c.type) << "the last request names the type";
        stage.engine.stepSeconds(c.watchSeconds);
        // After 2 seconds the card is still open and is closed here, as a player would. After 6
        // seconds it has already closed by itself, and this step is skipped.
        if (stage.ads().open(AdKind::Rewarded)) stage.ads().close(AdKind::Rewarded);
        EXPECT_FALSE(stage.ads().open(AdKind::Rewarded));
        EXPECT_EQ(stage.money(), 100 + c.paid);
        EXPECT_EQ(stage.logged(c.line), 1);
        // The conditional is evaluated last. With a second request one "Completed False" is
        // expected, the answer to the refused request. Otherwise the bool counts as 1 for the row
        // closed early and 0 for the rows watched to the end, including the shop type that pays
        // nothing.
        EXPECT_EQ(stage.logged("Completed False"), c.secondRequest ? 1 : c.paid == 0 && c.type == 2);
    }
}

TEST(AdPlacements, AnAnswerGivenTwiceIsHeardOnce) {
    AdStage stage;
    int updates = 0;
    Data::SubscribeOnUpdateValue([&] { ++updates; });
    stage.ads().setDebugMode(true);
    // The answer is held and called by hand, so it can be repeated and even contradicted. The
    // first call settles the request: 500 is paid and one update sent, and the later true and
    // false change neither.
    IapPanel::Answer answer = stage.panel->request(2);
    answer(true, "House");
    answer(true, "House");
    answer(false, "House");
    EXPECT_EQ(stage.money(), 500);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(stage.logged("Adverts debug: Closed rewarded from: House -> Completed True"), 1);
}

TEST_F(AdPlacementsTest, TheInterstitialCardClosesOnlyAfterItsLock) {
    engine.createObject("Placement").addComponent<ShowInterstitial>();
    engine.stepFrames(1);
    ASSERT_TRUE(ads().open(AdKind::Interstitial));
    engine::GameObject* card = engine.find("AdInterstitial");
    ASSERT_NE(card, nullptr) << "the card is drawn from its template";
    // Only one frame has passed since the card opened, so this call falls inside the lock and must
    // be ignored.
    card->getComponent<engine::AdCard>()->Close();
    EXPECT_TRUE(ads().open(AdKind::Interstitial)) << "closed before two seconds";
    // Slightly more than two seconds, so that frame rounding cannot leave the lock still running.
    // The countdown text is empty once it has ended.
    engine.stepSeconds(2.1f);
    EXPECT_EQ(object("AdInterstitial/Card/Countdown").getComponent<engine::Text>()->text, "");
    card->getComponent<engine::AdCard>()->Close();
    // The closed card leaves the scene by the next frame, so the pointer in card must not be used
    // after this step.
    engine.stepFrames(1);
    EXPECT_FALSE(ads().open(AdKind::Interstitial));
    EXPECT_EQ(engine.find("AdInterstitial"), nullptr);
    EXPECT_EQ(ads().shown(AdKind::Interstitial), 1);
}

// As a player closes them: a click at the drawn button, or Esc.
TEST_F(AdPlacementsTest, ThePlayerClosesTheCardsWithTheirButtonOrEsc) {
    engine::InputRouter& router = engine.service<engine::InputRouter>();
    // Presses and releases at the centre of the control as drawn on a 1280 by 720 screen, so a
    // control that is hidden or misplaced fails here. The ASSERT leaves only the lambda; the test
    // itself carries on.
    const auto click = [&](const std::string& path) {
        const auto at = testsupport::drawnCentre(engine, object(path), {1280, 720});
        ASSERT_TRUE(at) << path << " is not drawn";
        router.mouseButton(engine::MouseButton::Left, true, *at);
        router.mouseButton(engine::MouseButton::Left, false, *at);
    };
    std::string heard;
    ads().showRewarded([&](bool completed, const std::string& advertiser) {
        heard += advertiser + (completed ? " completed " : " closed early ");
    });
    engine.stepSeconds(1.0f);
    click("AdRewarded/Card/CloseButton");
    EXPECT_EQ(heard, "House closed early ");
    ads().showRewarded(
        [&](bool completed, const std::string&) { heard += completed ? "watched " : "skipped "; });
    engine.stepSeconds(1.0f);
    EXPECT_TRUE(router.back());
    EXPECT_EQ(heard, "House closed early skipped ");

    ads().showInterstitial();
    engine.stepSeconds(1.0f);
    EXPECT_TRUE(router.back()) << "the card is the topmost modal";
    click("AdInterstitial/Card/CloseButton");
    EXPECT_TRUE(ads().open(AdKind::Interstitial)) << "neither closes it in its first two seconds";
    // Together with the second before it this makes 2.5 seconds, past the lock, so the same Esc
    // that was swallowed above now closes the card.
    engine.stepSeconds(1.5f);
    router.back();
    EXPECT_FALSE(ads().open(AdKind::Interstitial));
}

TEST_F(AdPlacementsTest, TheBannerStepsAsideWhileAQuestionIsOpen) {
    ads().showBanner();
    engine.stepFrames(1);
    engine::GameObject& banner = *engine.find("AdBanner");
    EXPECT_TRUE(banner.activeInHierarchy());
    engine::GameObject& question = engine.createObject("Question");
    question.addComponent<engine::Modal>();
    engine.stepFrames(1);
    EXPECT_FALSE(banner.activeInHierarchy()) << "it would cover the question's buttons";
    // Being hidden does not withdraw the request. The service still counts the banner as shown,
    // which is why it comes back below without a second showBanner call.
    EXPECT_TRUE(ads().bannerShown());
    question.setActive(false);
    engine.stepFrames(1);
    EXPECT_TRUE(banner.activeInHierarchy());
}

TEST_F(AdPlacementsTest, TheBannerFollowsTheLastPlacementSwitchedOn) {
    engine::GameObject& showing = engine.createObject("Shows");
    showing.addComponent<ShowBanner>()->iSShowBanner = true;
    engine.stepFrames(1);
    EXPECT_TRUE(ads().bannerShown());
    EXPECT_NE(engine.find("AdBanner"), nullptr);
    // The object is held until its flag is set, so that the component first acts with false.
    engine::GameObject& hiding = engine.createHeld("Hides");
    hiding.addComponent<ShowBanner>()->iSShowBanner = false;
    engine.release(hiding);
    engine.stepFrames(1);
    EXPECT_FALSE(ads().bannerShown());
    showing.setActive(false);
    engine.stepFrames(1);
    EXPECT_FALSE(ads().bannerShown()) << "switching a placement off changes nothing";
}

TEST(AdPlacements, TheStoredConsentAnswerReachesTheServiceBeforeItStarts) {
    // Stored 1 and 2 are the two real answers. 0 and the unknown 7 both read as not asked, so a
    // damaged value is never taken for consent.
    for (const auto& [stored, consent] : {std::pair{1, engine::AdConsent::Personalised},
                                          {2, engine::AdConsent::NotPersonalised},
                                          {0, engine::AdConsent::NotAsked},
                                          {7, engine::AdConsent::NotAsked}}) {
        AdStage stage;
        // The answer has to be stored before the initializer is added, since the component passes
        // it on when it starts.
        stage.engine.prefs().setInt("AdConsent", stored);
        stage.engine.createObject("Ads").addComponent<AdsInitializer>();
        stage.engine.stepFrames(1);
        EXPECT_TRUE(stage.ads().initialized());
        EXPECT_EQ(stage.ads().consent(), consent) << stored;
    }
}

}  // namespace
