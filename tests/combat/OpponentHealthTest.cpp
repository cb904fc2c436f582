/*
 * Drives a character's contact health by dispatching trigger events from tagged objects, then
 * reads the hit points, the IsDie trigger, the animator, the ragdoll limb and the spilled blood.
 * Death comes on the contact after the one that uses up the hit points, which is why the tests
 * count contacts and not points. victim() has to step a frame before the first touch, so that the
 * health component has started with the values set on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/CombatFixture.h"
#include "combat/OpponentHealth.h"

namespace {

class OpponentHealthTest : public CombatFixture {
protected:
    // A character with an animator, one ragdoll limb and the contact health.
    OpponentHealth& victim(int maxHp = 10) {
        engine::GameObject& character = animated("Civilian");
        character.transform().setPosition({2.0f, 0.0f, 3.0f});
        character.transform().setRotation(glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f)));
        engine::GameObject& limb = make("Thigh", &character);
        limb.addComponent<engine::BoxCollider>();
        limb.addComponent<engine::Rigidbody>();
        auto* health = character.addComponent<OpponentHealth>();
        // Set before the first frame is stepped, so the character begins with this many points.
        health->maxHp = maxHp;
        health->Blood = prefab("Blood", {{"name", "Blood"}});
        engine.stepFrames(1);
        return *health;
    }

    void touch(OpponentHealth& health, const std::string& tag = "OpponentDamage") {
        engine.dispatchTrigger(health.gameObject(), make("Fist", nullptr, tag));
    }

    static engine::Animator& animOf(OpponentHealth& h) {
        return *h.gameObject().getComponent<engine::Animator>();
    }
    static engine::Rigidbody& limbOf(OpponentHealth& h) {
        return *h.gameObject().findChild("Thigh")->getComponent<engine::Rigidbody>();
    }
};

TEST_F(OpponentHealthTest, DiesOnTheContactAfterHitPointsRunOut) {
    // A contact takes 10 points. From 25 they leave 15, then 5, then none, and the fourth kills;
    // from 10 the first leaves 0 and the second kills.
    const std::pair<int, int> cases[] = {{1, 2}, {10, 2}, {11, 3}, {25, 4}};
    for (const auto& [maxHp, fatalContact] : cases) {
        SCOPED_TRACE(testing::Message() << "maxHp " << maxHp);
        OpponentHealth& health = victim(maxHp);
        EXPECT_TRUE(limbOf(health).isKinematic()) << "the ragdoll rests while alive";
        int contacts = 0;
        // The limit of 10 ends the loop with a failed count if the character never dies.
        while (!animOf(health).triggerSet("IsDie") && contacts < 10) {
            touch(health);
            ++contacts;
        }
        EXPECT_EQ(contacts, fatalContact);
        EXPECT_FALSE(animOf(health).enabled());
        EXPECT_FALSE(limbOf(health).isKinematic()) << "the ragdoll falls";
        engine.destroy(health.gameObject());
    }
}

TEST_F(OpponentHealthTest, EachContactLeavesBloodAtTheCharacterForThreeSeconds) {
    OpponentHealth& health = victim();
    touch(health);
    EXPECT_EQ(health.currentHp(), 0);
    EXPECT_FALSE(animOf(health).triggerSet("IsDie"));
    engine::GameObject* spilled = engine.find("Blood");
    ASSERT_NE(spilled, nullptr);
    EXPECT_EQ(spilled->transform().position(), health.transform().position());
    // The character is turned by 1 radian, so the identity rotation shows that the blood takes its
    // position but not its rotation.
    EXPECT_EQ(spilled->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine.stepSeconds(3.05f);
    EXPECT_EQ(engine.find("Blood"), nullptr);
    touch(health);
    EXPECT_EQ(engine.find("Blood"), nullptr) << "the fatal contact spills nothing";
}

TEST_F(OpponentHealthTest, OtherTagsAndDisabledDamageAreIgnored) {
    OpponentHealth& health = victim();
    touch(health, "Enemy");
    EXPECT_EQ(health.currentHp(), 10);
    health.IsTakingDamge = false;
    touch(health);
    // Two counted contacts would kill a character with 10 points, so the missing trigger shows
    // that neither counted.
    touch(health);
    EXPECT_EQ(health.currentHp(), 10);
    EXPECT_FALSE(animOf(health).triggerSet("IsDie"));
    EXPECT_EQ(engine.find("Blood"), nullptr);
}

TEST_F(OpponentHealthTest, FirstDeathsRemovalStandsWhenContactsRepeatIt) {
    OpponentHealth& health = victim();
    // Can still be tested after the character is removed, when the plain reference may no longer
    // be used.
    const engine::Ref<engine::GameObject> character(&health.gameObject());
    touch(health);
    touch(health);
    engine.stepSeconds(2.0f);
    // Cleared so that finding it set again can only come from the third contact.
    animOf(health).ResetTrigger("IsDie");
    touch(health);
    EXPECT_TRUE(animOf(health).triggerSet("IsDie")) << "the death step runs again";
    // This is 4.9 seconds after the first death and the next step makes it 5.1. A removal
    // restarted by the contact at 2 seconds would not come before 7.
    engine.stepSeconds(2.9f);
    EXPECT_TRUE(character);
    engine.stepSeconds(0.2f);
    EXPECT_FALSE(character) << "removed 5 seconds after the first death";
}

}  // namespace
