/*
 * Strikes hit zones with bullets through OnHit and with touches through dispatchContact, then
 * reads the hit points, sounds, sparks and health bar that result. A body is a root with a
 * DamageManager and a limb two levels below it; the zone sits on the limb and passes damage to the
 * receiver it has found. A zone needs a frame between being added and being struck, and zoneOn
 * runs one. The last two tests cover an attacker's animation and the lights of a police car.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/CarHealth.h"
#include "combat/CombatFixture.h"
#include "combat/CustomDamager.h"
#include "combat/DamageManager.h"
#include "combat/DamageOpponent.h"
#include "combat/Hit_Body.h"
#include "combat/Hit_Head.h"
#include "combat/OnCollisionEnterPolice.h"
#include "level/LevelManager.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Slider.h"
#include "profile/PlayerPrefManager.h"

namespace {

class HitZoneTest : public CombatFixture {
protected:
    // The hit point lies far from the origin, where the bodies are made, so an effect placed at
    // the body instead of at the hit would be noticed. A damage of 35 gives fractions when
    // multiplied by 0.5 or 1.5, which the truncation test needs.
    void SetUp() override {
        CombatFixture::SetUp();
        bullet.Damage = 35;
        bullet.HitForce = 10;
        bullet.pointShoot = {0.0f, 0.0f, 0.0f};
        bullet.direction = {0.0f, 0.0f, 1.0f};
        hit.point = {0.0f, 0.0f, 100.0f};
    }

    // A body root carrying the receiver, with one limb below it.
    engine::GameObject& body(int hp = 1000) {
        // The default of 1000 hit points outlasts any single hit in the damage table, so the loss
        // can be read off directly.
        engine::GameObject& root = make("Gangster");
        root.addComponent<DamageManager>()->hp = hp;
        make("Limb", &make("Spine", &root));
        return root;
    }
    // Only for a root that has a DamageManager; the pointer is not checked.
    static DamageManager& receiverOf(engine::GameObject& root) { return *root.getComponent<DamageManager>(); }
    static engine::GameObject& limbOf(engine::GameObject& root) { return *root.findChild("Spine/Limb"); }

    template <class Zone>
    Zone& zoneOn(engine::GameObject& limb) {
        // The frame lets the new component start and look up its receiver, so callers may read
        // damageManage at once. Anything that must be set before that lookup has to be set without
        // this helper.
        Zone* zone = limb.addComponent<Zone>();
        engine.stepFrames(1);
        return *zone;
    }

    engine::GameObject& attacker(const std::string& tag = "OpponentDamage") {
        engine::GameObject& arm = make("Arm", nullptr, tag);
        // Away from the origin, so that effects placed at the attacker can be told from effects
        // placed at the zone.
        arm.transform().setPosition({1.0f, 2.0f, 3.0f});
        return arm;
    }

    int childrenNamed(const engine::GameObject& parent, const std::string& name) {
        int count = 0;
        // Looks at direct children only, and skips those already destroyed but still listed.
        for (const engine::GameObject* child : parent.children())
            if (!child->destroyed() && child->name() == name) ++count;
        return count;
    }

    engine::Bullet bullet;
    engine::RaycastHit hit;
};

TEST_F(HitZoneTest, DamageIsTheMultipliedBulletDamageTruncated) {
    struct Case {
        const char* zone;
        std::function<Hit_Body*(engine::GameObject&)> add;
        float mult;  // 0 keeps the zone's initial multiplier
        int damage;
    };
    // The head's 105 is 35 times an initial multiplier of 3. The fractions are cut, not rounded:
    // 35 times 0.5 is 17.5 and costs 17, and 35 times 1.5 is 52.5 and costs 52.
    const Case cases[] = {
        {"head, initial", [](engine::GameObject& o) { return o.addComponent<Hit_Head>(); }, 0.0f, 105},
        {"body, initial", [](engine::GameObject& o) { return o.addComponent<Hit_Body>(); }, 0.0f, 35},
        {"body 0.5", [](engine::GameObject& o) { return o.addComponent<Hit_Body>(); }, 0.5f, 17},
        {"body 1.5", [](engine::GameObject& o) { return o.addComponent<Hit_Body>(); }, 1.5f, 52},
        {"custom, initial", [](engine::GameObject& o) { return o.addComponent<CustomDamager>(); }, 0.0f, 35},
        {"car 2.0", [](engine::GameObject& o) { return o.addComponent<CarHealth>(); }, 2.0f, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        engine::GameObject& root = body();
        Hit_Body* zone = c.add(limbOf(root));
        if (c.mult > 0.0f) zone->DamageMult = c.mult;
        engine.stepFrames(1);
        zone->OnHit(hit, bullet);
        EXPECT_EQ(receiverOf(root).hp, 1000 - c.damage);
    }
}

TEST_F(HitZoneTest, ReceiverIsFoundFromTheTopLevelAncestorDown) {
    engine::GameObject& own = body();
    auto& ownZone = zoneOn<Hit_Body>(limbOf(own));
    EXPECT_EQ(ownZone.damageManage.get(), &receiverOf(own));

    engine::GameObject& car = make("Car");
    // The receiver is on Chassis while the zone is on Frame/Door, so a search that only climbed
    // from the door would miss it. The search has to go up to Car and then down through all its
    // branches.
    auto* sideReceiver = make("Chassis", &car).addComponent<DamageManager>();
    auto& sideZone = zoneOn<Hit_Body>(make("Door", &make("Frame", &car)));
    EXPECT_EQ(sideZone.damageManage.get(), sideReceiver) << "found in a sibling branch of the top ancestor";

    engine::GameObject& other = body();
    auto* chosen = make("Elsewhere").addComponent<DamageManager>();
    Hit_Body* setZone = limbOf(other).addComponent<Hit_Body>();
    // Set before the first frame, so the lookup finds the field already filled and must leave it.
    setZone->damageManage = chosen;
    engine.stepFrames(1);
    EXPECT_EQ(setZone->damageManage.get(), chosen) << "a scene-set receiver is kept";

    auto& loneZone = zoneOn<Hit_Head>(make("Lone"));
    // A hit without a receiver must pass without a crash and without touching the profile's count.
    loneZone.OnHit(hit, bullet);
    EXPECT_EQ(loneZone.damageManage.get(), nullptr);
    EXPECT_EQ(pref("HeadShoot"), 0) << "no receiver, no head shot";
}

TEST_F(HitZoneTest, EveryHeadHitReachingAReceiverCountsAndShowsTheBadge) {
    LevelManager& lvl = level(5);
    engine::GameObject& badge = make("HeadShotBadge");
    badge.setActive(false);
    lvl.HeadShootImage = &badge;
    engine::GameObject& root = body(100);
    auto& head = zoneOn<Hit_Head>(limbOf(root));
    // This zone shares the receiver with the head, so the last check shows that the zone struck
    // decides the count, not the body.
    auto& chest = zoneOn<Hit_Body>(*root.findChild("Spine"));

    head.OnHit(hit, bullet);
    // 100 less 105 leaves -5: hit points are not held at zero.
    EXPECT_EQ(receiverOf(root).hp, -5) << "fatal";
    EXPECT_EQ(pref("HeadShoot"), 1);
    EXPECT_TRUE(badge.activeSelf());
    head.OnHit(hit, bullet);
    EXPECT_EQ(pref("HeadShoot"), 2) << "a hit on a dying receiver still counts";
    chest.OnHit(hit, bullet);
    EXPECT_EQ(pref("HeadShoot"), 2);
}

TEST_F(HitZoneTest, ZoneHitSoundFollowsTheSoundSwitchAndBaseEffectRuns) {
    engine::GameObject& root = body();
    auto& zone = zoneOn<Hit_Body>(limbOf(root));
    zone.ParticleHit = prefab("Spark", {{"name", "Spark"}});

    zone.OnHit(hit, bullet);
    // A Ref goes empty when its object is destroyed, so it can be tested after the sound's
    // lifetime of about 3 seconds, when a plain pointer would dangle.
    const engine::Ref<engine::GameObject> sound(engine.find("SoundHit"));
    ASSERT_TRUE(sound);
    // A bullet's sound is an object of its own at the top level, unlike the contact sound, which
    // hangs below the zone.
    EXPECT_EQ(sound->parent(), nullptr);
    EXPECT_EQ(sound->transform().position(), hit.point);
    engine::GameObject* spark = engine.find("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->transform().position(), hit.point);
    engine.stepSeconds(3.05f);
    EXPECT_FALSE(sound);

    // The first sound must be gone by now, since the check below searches by name and would find
    // it.
    PlayerPrefManager::SetBgMusic(1);
    zone.OnHit(hit, bullet);
    EXPECT_EQ(engine.find("SoundHit"), nullptr) << "sound off";
}

TEST_F(HitZoneTest, CustomDamagerContactsDamageOnlyFromOpponentsWhileNotBelowZero) {
    struct Case {
        const char* tag;
        bool enabled;
        int hpBefore;
        int hpAfter;
        bool effects;
    };
    // An accepted contact costs 20 hit points. At exactly 0 the effects still play but nothing
    // more is taken; at -1 the contact is ignored altogether.
    const Case cases[] = {
        {"OpponentDamage", true, 100, 80, true},    {"OpponentDamage", true, 0, 0, true},
        {"OpponentDamage", true, -1, -1, false},    {"Player", true, 100, 100, false},
        {"OpponentDamage", false, 100, 100, false},
    };
    // Sound is switched off for every row, so a SoundHit that appears proves the contact sound
    // does not ask the switch.
    PlayerPrefManager::SetBgMusic(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " enabled " << c.enabled << " hp " << c.hpBefore);
        engine::GameObject& root = body();
        auto& zone = zoneOn<CustomDamager>(limbOf(root));
        // Written straight to the field, so a row can start at 0 or below without a killing hit.
        receiverOf(root).hp = c.hpBefore;
        zone.useCustomDamgaer = c.enabled;
        zone.ParticleHit = prefab("Spark", {{"name", "Spark"}});
        engine::GameObject& arm = attacker(c.tag);
        engine.dispatchContact(zone.gameObject(), arm);
        EXPECT_EQ(receiverOf(root).hp, c.hpAfter);
        EXPECT_EQ(childrenNamed(zone.gameObject(), "Spark"), c.effects ? 1 : 0);
        EXPECT_EQ(childrenNamed(zone.gameObject(), "SoundHit"), c.effects ? 1 : 0)
            << "the contact sound ignores the sound switch";
        // Only the row that goes from 100 to 80 gets here; the lifetime is checked once, on a body
        // that is still alive.
        if (c.effects && c.hpAfter > 0) {
            const engine::Ref<engine::GameObject> spark(zone.gameObject().findChild("Spark"));
            const engine::Ref<engine::GameObject> sound(zone.gameObject().findChild("SoundHit"));
            EXPECT_EQ(spark->transform().position(), arm.transform().position());
            EXPECT_EQ(sound->transform().position(), arm.transform().position());
            // 2.9 seconds and then 0.2 more put the checks on either side of the 3 second
            // lifetime.
            engine.stepSeconds(2.9f);
            EXPECT_TRUE(spark && sound);
            engine.stepSeconds(0.2f);
            EXPECT_FALSE(spark || sound) << "both go after 3 seconds";
        }
        engine.destroy(arm);
        // Empties the world between rows, so no body or effect of one row reaches the next.
        for (engine::GameObject* leftover : engine.roots()) engine.destroy(*leftover);
    }
}

TEST_F(HitZoneTest, ContactIntervalLetsOneHitPerBodyThroughAcrossAllItsZones) {
    // Builds a body with two zones that report to one receiver, and leaves the frame to the caller
    // so that both bodies start together.
    const auto twoZoneBody = [this](float interval) {
        engine::GameObject& root = body(100);
        make("Other", root.findChild("Spine"));
        for (const char* limb : {"Spine/Limb", "Spine/Other"}) {
            auto* zone = root.findChild(limb)->addComponent<CustomDamager>();
            zone->contactInterval = interval;
            zone->ParticleHit = prefab("Spark", {{"name", "Spark"}});
        }
        return &root;
    };
    engine::GameObject& paced = *twoZoneBody(1.0f);
    engine::GameObject& unpaced = *twoZoneBody(0.0f);
    engine.stepFrames(1);
    engine::GameObject& arm = attacker();
    // Returns the hit points left after the contact, so the checks below read as a running total.
    const auto touch = [&](engine::GameObject& root, const char* limb) {
        engine.dispatchContact(*root.findChild(limb), arm);
        return receiverOf(root).hp;
    };

    EXPECT_EQ(touch(paced, "Spine/Limb"), 80);
    EXPECT_EQ(touch(paced, "Spine/Other"), 80) << "a second limb in the same swing deals nothing";
    EXPECT_EQ(childrenNamed(*paced.findChild("Spine/Other"), "Spark"), 0);
    // The paced body was struck at this same moment, so the interval cannot be shared between
    // bodies or kept by the attacker.
    EXPECT_EQ(touch(unpaced, "Spine/Limb"), 80) << "another body keeps its own interval";
    EXPECT_EQ(touch(unpaced, "Spine/Other"), 60) << "no interval: every contact counts";
    engine.stepSeconds(0.9f);
    // The contact at 0.9 seconds is refused and does not restart the interval: 0.2 seconds later,
    // 1.1 after the hit that counted, the other limb takes 20.
    EXPECT_EQ(touch(paced, "Spine/Limb"), 80);
    engine.stepSeconds(0.2f);
    EXPECT_EQ(touch(paced, "Spine/Other"), 60);
}

TEST_F(HitZoneTest, CarHealthContactShowsTheHitPointsWithoutDamage) {
    struct Case {
        const char* tag;
        bool enabled;
        int hp;
        float bar;
        bool sound;
    };
    // The bar starts at 100, so a row expecting 100 means the contact left it alone. With 60 hit
    // points the bar drops to 60 and the receiver keeps its 60. Zero is still shown, but -1 is
    // not.
    const Case cases[] = {{"OpponentDamage", true, 60, 60.0f, true},
                          {"OpponentDamage", true, 0, 0.0f, true},
                          {"OpponentDamage", true, -1, 100.0f, false},
                          {"Vehicle", true, 60, 100.0f, false},
                          {"OpponentDamage", false, 60, 100.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " enabled " << c.enabled << " hp " << c.hp);
        engine::GameObject& root = body();
        auto* bar = make("CarBar").addComponent<engine::Slider>();
        bar->maxValue = 100.0f;
        bar->setValue(100.0f);
        auto& zone = zoneOn<CarHealth>(limbOf(root));
        receiverOf(root).hp = c.hp;
        zone.HealthBar = bar;
        zone.useCustomDamgaer = c.enabled;
        engine.dispatchContact(zone.gameObject(), attacker(c.tag));
        EXPECT_EQ(bar->value(), c.bar);
        EXPECT_EQ(receiverOf(root).hp, c.hp);
        EXPECT_EQ(childrenNamed(zone.gameObject(), "SoundHit"), c.sound ? 1 : 0);
    }
}

TEST_F(HitZoneTest, AttackStopsOnlyWhenTheTouchedVictimIsDead) {
    struct Case {
        const char* name;
        bool customZone;
        bool receiver;
        int hp;
        bool attacking;
    };
    // The first row meets every condition: a damage zone on the touched limb, a receiver and no
    // hit points left. Each other row drops one of them, and the attack goes on.
    const Case cases[] = {{"dead victim", true, true, 0, false},
                          {"living victim", true, true, 10, true},
                          {"no damage zone", false, true, 0, true},
                          {"no receiver", true, false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& zombie = animated("Zombie");
        auto* anim = zombie.getComponent<engine::Animator>();
        // The hand is two levels below the object with the Animator, so DamageOpponent has to find
        // it among its ancestors.
        engine::GameObject& hand = make("Hand", &make("Arm", &zombie));
        hand.addComponent<DamageOpponent>();
        anim->SetBool("IsAttack", true);

        engine::GameObject& victim = make("Victim");
        DamageManager* receiver = c.receiver ? victim.addComponent<DamageManager>() : nullptr;
        engine::GameObject& limb = make("Leg", &victim);
        // The zone's own contact damage is off, yet the attack still stops on a dead victim: the
        // presence of the component counts, not its switch.
        if (c.customZone) limb.addComponent<CustomDamager>()->useCustomDamgaer = false;
        engine.stepFrames(1);
        if (receiver) receiver->hp = c.hp;

        engine.dispatchContact(hand, limb);
        EXPECT_EQ(anim->GetBool("IsAttack"), c.attacking);
    }
}

TEST_F(HitZoneTest, PoliceLightsRunFromTheStartUntilFiveSecondsAfterEachCrash) {
    engine::GameObject& car = make("PoliceCar");
    auto* police = car.addComponent<OnCollisionEnterPolice>();
    engine::GameObject* parts[] = {&make("Blue"), &make("Red"), &make("Siren")};
    // Hidden at first, so finding them lit shows that the component switched them on.
    for (engine::GameObject* part : parts) part->setActive(false);
    police->Blue = parts[0];
    police->Red = parts[1];
    police->AudioSource = parts[2];
    const auto lit = [&parts] {
        int on = 0;
        for (engine::GameObject* part : parts) on += part->activeSelf() ? 1 : 0;
        return on;
    };

    // Twice the five second limit passes without a crash, which shows that no timer runs from the
    // start.
    engine.stepSeconds(10.0f);
    EXPECT_EQ(lit(), 3) << "on from the first frame, with no crash ever";
    // Crashes come at 10 and 13 seconds. At 14.9 all three parts are on and at 15.1 all are off,
    // five seconds after the first crash though only 2.1 after the second. A new crash does not
    // extend a running timer.
    engine.dispatchContact(car, make("Truck", nullptr, "Vehicle"));
    engine.stepSeconds(3.0f);
    engine.dispatchContact(car, make("Van", nullptr, "Vehicle"));
    engine.stepSeconds(1.9f);
    EXPECT_EQ(lit(), 3);
    engine.stepSeconds(0.2f);
    EXPECT_EQ(lit(), 0) << "the first crash's own timer ends the lights";
    engine.dispatchContact(car, make("Wall", nullptr, "Untagged"));
    EXPECT_EQ(lit(), 0) << "only vehicles switch them on";
    // The operation must stay reachable under this exact text, since it is called by name.
    ASSERT_TRUE(car.getComponent<OnCollisionEnterPolice>()->callOperation("OffAllGameObj"));
}

}  // namespace
