/*
 * Hits damage receivers and checks what their deaths do to the level, the profile, the score
 * overlay, the health bar and the body left behind. A hit only lowers the hit points and records
 * how it struck; the death itself runs on the next frame, so the tests step the engine before they
 * look at its effects. The receiver's tag, the session status and the current game status decide
 * which effects apply. Overlay, level and prefabs have to be in place before the fatal hit,
 * because the death reports to them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "combat/CombatFixture.h"
#include "combat/DamageManager.h"
#include "combat/LockAtPlayer.h"
#include "level/LevelManager.h"
#include "level/ScoreManager.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/ActionCamera.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Slider.h"
#include "profile/GameManager.h"

namespace {

// Counts the "OnHit" messages its object receives.
class HitProbe : public engine::Component {
    SNIPER_COMPONENT(HitProbe)

public:
    int hits = 0;
    void reflect(engine::FieldVisitor& v) override {
        // The receiver's message finds this handler by its reflected name, so the text must match
        // the message exactly.
        v.operation("OnHit", [this] { ++hits; });
    }
};

const glm::vec3 kPush{0.0f, 0.0f, 50.0f};

class DamageManagerTest : public CombatFixture {
protected:
    // The hit points are set before any frame has run, so they are already in place when the
    // receiver sets up its health bar on its first frame.
    DamageManager& receiver(const std::string& tag, int hp = 100, const std::string& name = "Victim") {
        auto* r = make(name, nullptr, tag).addComponent<DamageManager>();
        r->hp = hp;
        return *r;
    }

    ScoreManager& overlay() {
        auto* s = make("Overlay").addComponent<ScoreManager>();
        engine.stepFrames(1);
        return *s;
    }

    // A fatal zone hit, then the frame whose death step carries it out.
    void kill(DamageManager& r, float distance = 100.0f, int suffix = 0) {
        // Damage equal to the remaining hit points is already fatal. The receiver's own object
        // stands in for the struck limb, and a suffix of 0 is reported as a body shot.
        r.ApplyDamage(r.hp, kPush, &r.gameObject(), distance, suffix);
        engine.stepFrames(1);
    }

    // The shot notice is recognised by its line break, and an empty result means that no such
    // label was drawn.
    std::string notice() {
        for (const auto& label : engine.service<engine::Gui>().drawn())
            if (label.text.find('\n') != std::string::npos) return label.text;
        return "";
    }
};

TEST_F(DamageManagerTest, FatalHitReportsDeadAndTheDeathRunsOnceOnTheNextFrame) {
    LevelManager& lvl = level(3);
    ScoreManager& score = overlay();
    DamageManager& r = receiver("Enemy");
    auto* probe = r.gameObject().addComponent<HitProbe>();
    // The receiver is destroyed later in this test, and this reference then turns empty, where a
    // plain one would dangle.
    const engine::Ref<engine::GameObject> body(&r.gameObject());

    EXPECT_FALSE(r.ApplyDamage(-20, &r.gameObject())) << "negative damage heals";
    EXPECT_EQ(r.hp, 120);
    EXPECT_FALSE(r.ApplyDamage(60, kPush, &r.gameObject(), 10.0f));
    // 100 + 20 - 60 leaves 60, so this hit brings the points to exactly 0. Together with the heal
    // and the first 60 it makes the three messages counted below.
    EXPECT_TRUE(r.ApplyDamage(60, kPush, &r.gameObject(), 50.0f, 1)) << "exactly the remaining hit points";
    EXPECT_TRUE(r.ApplyDamage(30, kPush, &r.gameObject(), 900.0f, 0)) << "a hit while dying is ignored";
    EXPECT_EQ(r.hp, 0);
    EXPECT_EQ(probe->hits, 3) << "the ignored hit sends no message";
    EXPECT_TRUE(body->activeSelf()) << "the death waits for the next frame";
    EXPECT_EQ(lvl.Objectives, 3);

    engine.stepFrames(1);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(lvl.Objectives, 2);
    EXPECT_EQ(score.Score, 60) << "the fatal hit's distance (50) is reported";
    EXPECT_EQ(notice(), "Head shot 50 M.\n+60");

    // The counters are checked again after the object is gone, because a death that ran twice
    // would lower the objectives or raise the score again.
    engine.stepSeconds(1.1f);
    EXPECT_FALSE(body) << "destroyed a second after its death";
    EXPECT_EQ(lvl.Objectives, 2);
    EXPECT_EQ(score.Score, 60);
}

TEST_F(DamageManagerTest, OpponentDeathCountsDownAndPaysByEntryMode) {
    struct Case {
        int session;
        const char* tag;
        int menDie;
    };
    // Four kills out of ten objectives never reach 0, so the game status must stay empty
    // throughout. Only session 1 adds to MenDie, while the 30 in money is paid in both.
    const Case cases[] = {{1, "Enemy", 1}, {1, "Zombie", 1}, {0, "Enemy", 0}, {0, "Zombie", 0}};
    LevelManager& lvl = level(10);
    // Starting at 5 shows that the count is added to and not overwritten.
    engine.prefs().setInt("MenDie", 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " session " << c.session);
        GameManager::Instance().SessionStatus = c.session;
        const int objectives = lvl.Objectives;
        const int money = pref("EarnMoney");
        const int men = pref("MenDie");
        kill(receiver(c.tag));
        EXPECT_EQ(lvl.Objectives, objectives - 1);
        EXPECT_EQ(pref("EarnMoney"), money + 30);
        EXPECT_EQ(pref("MenDie"), men + c.menDie);
    }
    EXPECT_EQ(GameManager::Instance().GameStatus, "");
}

TEST_F(DamageManagerTest, UntaggedDeathHasNoLevelEffect) {
    // With a single objective left, a death counted by mistake would win the level and show up in
    // the status too.
    LevelManager& lvl = level(1);
    kill(receiver("Untagged"));
    EXPECT_EQ(lvl.Objectives, 1);
    EXPECT_EQ(pref("EarnMoney"), 0);
    EXPECT_EQ(GameManager::Instance().GameStatus, "");
    EXPECT_FALSE(LockAtPlayer::Died);
}

TEST_F(DamageManagerTest, SurplusOpponentAfterTheWinStillCounts) {
    LevelManager& lvl = level(1);
    kill(receiver("Enemy"));
    EXPECT_EQ(lvl.Objectives, 0);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Win");
    kill(receiver("Zombie"));
    EXPECT_EQ(lvl.Objectives, -1);
    EXPECT_EQ(pref("EarnMoney"), 60);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Win");
}

TEST_F(DamageManagerTest, OpponentKilledAfterTheLossOnlyLeavesBodyAndScore) {
    LevelManager& lvl = level(2);
    ScoreManager& score = overlay();
    // Session 1 would normally count the kill in MenDie, so the 0 expected below comes from the
    // earlier loss.
    GameManager::Instance().SessionStatus = 1;
    GameManager::Instance().GameStatus = "Loose";
    DamageManager& r = receiver("Enemy");
    r.deadbody = {prefab("Corpse", {{"name", "Corpse"}})};
    // A shot from 9 pays 10 here, while one from 50 pays 60 in the first test, so the score is not
    // simply the distance plus ten.
    kill(r, 9.0f);
    EXPECT_EQ(lvl.Objectives, 2);
    EXPECT_EQ(pref("EarnMoney"), 0);
    EXPECT_EQ(pref("MenDie"), 0);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_NE(engine.find("Corpse"), nullptr);
    EXPECT_EQ(score.Score, 10);
}

TEST_F(DamageManagerTest, ProtectedDeathFailsTheLevelUnlessWonFromTheSelection) {
    struct Case {
        int session;
        const char* before;
        const char* tag;
        const char* after;
    };
    // Only the first row keeps its win, as it has both session 1 and an earlier "Win". The second
    // row has the same win in session 0 and still turns to "Loose".
    const Case cases[] = {
        {1, "Win", "People", "Win"}, {0, "Win", "People", "Loose"}, {1, "", "target", "Loose"},
        {0, "", "Player", "Loose"},  {1, "", "People", "Loose"},
    };
    level(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.tag << " session " << c.session << " after '" << c.before << "'");
        GameManager::Instance().SessionStatus = c.session;
        GameManager::Instance().GameStatus = c.before;
        // The flag is static and a failing row sets it, so without this reset it would carry over
        // into the next row.
        LockAtPlayer::Died = false;
        kill(receiver(c.tag));
        EXPECT_EQ(GameManager::Instance().GameStatus, c.after);
        EXPECT_EQ(LockAtPlayer::Died, std::string(c.after) == "Loose");
    }
    engine.stepSeconds(1.1f);
    EXPECT_TRUE(LevelManager::LevelEnd) << "the failure reaches the level controller";
}

TEST_F(DamageManagerTest, PlayerReceiverReportsNoScoreButStillFails) {
    level(1);
    ScoreManager& score = overlay();
    DamageManager& r = receiver("Player");
    // The flag silences the score report, but the "Player" tag still fails the level, so the two
    // are decided separately.
    r.IsPlayer = true;
    kill(r, 700.0f);
    EXPECT_EQ(score.Score, 0);
    EXPECT_EQ(notice(), "");
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
}

TEST_F(DamageManagerTest, LastZoneHitDecidesTheReportedTypeAndDistance) {
    ScoreManager& score = overlay();
    using Finish = void (*)(DamageManager&);
    // A head shot from 300 takes the first 50 of 100 points, then each row finishes differently. A
    // zone hit replaces type and distance, a contact hit keeps both, and a hit with a distance but
    // no zone replaces only the distance.
    const std::pair<Finish, std::string> cases[] = {
        {[](DamageManager& r) { r.ApplyDamage(50, kPush, &r.gameObject(), 120.0f, 0); },
         "Body shot 120 M.\n+130"},
        {[](DamageManager& r) { r.ApplyDamage(50, &r.gameObject()); }, "Head shot 300 M.\n+310"},
        {[](DamageManager& r) { r.ApplyDamage(50, kPush, &r.gameObject(), 80.0f); }, "Head shot 80 M.\n+90"},
    };
    for (const auto& [finish, expected] : cases) {
        DamageManager& r = receiver("Untagged");
        r.ApplyDamage(50, kPush, &r.gameObject(), 300.0f, 1);
        finish(r);
        engine.stepFrames(1);
        EXPECT_EQ(notice(), expected);
    }
    EXPECT_EQ(score.Score, 130 + 310 + 90);
}

TEST_F(DamageManagerTest, HealthBarFollowsOnlyZombieZoneHits) {
    struct Case {
        const char* tag;
        float max;
        float afterHit;
    };
    // Each bar starts at 100 of 100. The zombie's takes 80 as its maximum and drops to 80 - 35 =
    // 45, the enemy's is set to 80 but ignores the hit, and the untagged one is never touched.
    const Case cases[] = {{"Zombie", 80.0f, 45.0f}, {"Enemy", 80.0f, 80.0f}, {"Untagged", 100.0f, 100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        auto* bar = make("Bar").addComponent<engine::Slider>();
        bar->maxValue = 100.0f;
        bar->setValue(100.0f);
        DamageManager& r = receiver(c.tag, 80);
        r.Healbar = bar;
        engine.stepFrames(1);
        EXPECT_EQ(bar->maxValue, c.max);
        r.ApplyDamage(35, kPush, &r.gameObject(), 10.0f, 0);
        EXPECT_EQ(bar->value(), c.afterHit);
        // 80 - 35 - 20 - 5 leaves 20 points, so the receiver stays alive and no death can disturb
        // the bar.
        r.ApplyDamage(20, &r.gameObject());
        r.ApplyDamage(5, kPush, &r.gameObject(), 10.0f);
        EXPECT_EQ(bar->value(), c.afterHit) << "contact and unzoned hits leave the bar";
    }
}

TEST_F(DamageManagerTest, DeadBodyTakesThePoseAndTheFatalLimbTakesTheShot) {
    auto& cameraObject = make("ActionCam");
    auto* camera = cameraObject.addComponent<engine::ActionCamera>();
    DamageManager& r = receiver("Untagged", 50, "Gangster");
    r.DeadBodyLifeTime = 2.0f;
    engine::GameObject& living = r.gameObject();
    // The body is moved and turned so that local and world poses differ: the head ends up at (5.2,
    // 1.6, 3), which a copy of local values alone would not give for a corpse left at the origin.
    living.transform().setPosition({5.0f, 0.0f, 3.0f});
    living.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    engine::GameObject& hips = make("Hips", &living);
    engine::GameObject& head = make("Head", &hips);
    hips.transform().localPosition = {0.0f, 1.0f, 0.0f};
    head.transform().localPosition = {0.0f, 0.6f, 0.2f};
    head.transform().localRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    make("FX", &living);
    const nlohmann::json limb = {
        {"name", "Head"},
        {"components",
         {{{"type", "BoxCollider"}}, {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}}}}};
    // Hips and Head repeat the living hierarchy, which lets the pose and the struck limb be
    // matched. Arm has no living counterpart and must do no harm.
    r.deadbody = {prefab(
        "Corpse",
        {{"name", "Corpse"}, {"children", {{{"name", "Hips"}, {"children", {limb}}}, {{"name", "Arm"}}}}})};
    engine.stepFrames(1);
    const glm::vec3 headAt = head.transform().position();
    const glm::quat headTurn = head.transform().rotation();

    r.ApplyDamage(50, kPush, &head, 40.0f, 1);
    engine.stepFrames(1);

    const engine::Ref<engine::GameObject> corpse(engine.find("Corpse"));
    ASSERT_TRUE(corpse);
    engine::GameObject* deadHead = corpse->findChild("Hips/Head");
    ASSERT_NE(deadHead, nullptr);
    EXPECT_NEAR(glm::distance(corpse->transform().position(), living.transform().position()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(deadHead->transform().position(), headAt), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // matters.
    EXPECT_NEAR(std::abs(glm::dot(deadHead->transform().rotation(), headTurn)), 1.0f, 1e-4f);
    EXPECT_NE(corpse->findChild("FX"), nullptr) << "the effects child moves onto the dead body";
    EXPECT_EQ(living.findChild("FX"), nullptr);
    EXPECT_EQ(camera->lookAt.get(), deadHead) << "the action camera follows the struck limb";
    auto* limbBody = deadHead->getComponent<engine::Rigidbody>();
    ASSERT_NE(limbBody, nullptr);
    EXPECT_FALSE(limbBody->isKinematic());
    // An impulse changes velocity by push over mass. It only works on a body that is no longer
    // kinematic, although the prefab starts it that way.
    EXPECT_NEAR(limbBody->velocity().z, kPush.z / limbBody->mass, 1.0f) << "the shot's push as an impulse";

    // 1.8 s stays inside the lifetime of 2 s, and the further 0.3 s goes past it.
    engine.stepSeconds(1.8f);
    EXPECT_TRUE(corpse);
    engine.stepSeconds(0.3f);
    EXPECT_FALSE(corpse) << "removed after its lifetime";
}

TEST_F(DamageManagerTest, DeadBodyVariantIsPickedAtRandom) {
    const auto first = prefab("First", {{"name", "First"}});
    const auto second = prefab("Second", {{"name", "Second"}});
    std::set<std::string> seen;
    // At even odds the chance that 30 picks miss one of the two variants is about 1 in 537
    // million.
    for (int i = 0; i < 30; ++i) {
        DamageManager& r = receiver("Untagged", 1);
        r.deadbody = {first, second};
        kill(r);
        for (const char* name : {"First", "Second"})
            if (engine::GameObject* body = engine.find(name)) {
                seen.insert(name);
                // The body is removed so that the next round cannot find it again and count it as
                // a new pick.
                engine.destroy(*body);
            }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"First", "Second"}));
}

}  // namespace
