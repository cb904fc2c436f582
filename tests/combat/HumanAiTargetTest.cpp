/*
 * Sends a walker with a navigation agent across a flat mesh and reads the result from its animator
 * state, its IsMove flag and the agent's destination. SetUp places the walker at x = -4 for each
 * test, which then adds a goal tagged target2 and steps simulated time. The tests cover the timed
 * search, the loss of a goal, the FollowTarget switch and a search called by name.
 */
#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/HumanAiTarget.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"

namespace {

// A walker on a flat navigation mesh, over the fixture's animator controller.
class HumanAiTargetTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        engine::GameObject& ground = engine.createHeld("Ground");
        ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
        // The box is 1 high and centred at y = -0.5, so its top lies at y = 0, the height at which
        // the walker and the goals are placed.
        ground.addComponent<engine::BoxCollider>()->size = {24.0f, 1.0f, 24.0f};
        engine.release(ground);
        make("Surface").addComponent<engine::NavMeshSurface>();
        engine::GameObject& body = animated("Walker");
        body.transform().setPosition({-4.0f, 0.0f, 0.0f});
        agent = body.addComponent<engine::NavMeshAgent>();
        walker = body.addComponent<HumanAiTarget>();
        anim = body.getComponent<engine::Animator>();
    }

    engine::GameObject& target(const glm::vec3& at) {
        engine::GameObject& t = make("Goal", nullptr, "target2");
        t.transform().setPosition(at);
        return t;
    }
    // Cosine of the angle between the walker's forward direction and the line to t: 1 is straight
    // at it, 0.99 about 8 degrees off. The two positions must differ, or there is no direction to
    // normalize.
    float facing(const engine::GameObject& t) const {
        const glm::vec3 to = t.transform().position() - walker->transform().position();
        return glm::dot(walker->transform().forward(), glm::normalize(to));
    }

    engine::NavMeshAgent* agent = nullptr;
    HumanAiTarget* walker = nullptr;
    engine::Animator* anim = nullptr;
};

TEST_F(HumanAiTargetTest, IdlesUntilTheTimedSearchFindsTheTargetThenWalksIntoReach) {
    engine::GameObject& goal = target({4.0f, 0.0f, 0.0f});
    agent->stoppingDistance = 0.25f;
    engine.stepSeconds(1.9f);
    EXPECT_EQ(anim->currentState(), "Zombie_Idle") << "the first search comes 2 seconds in";
    EXPECT_FALSE(anim->GetBool("IsMove"));

    // Brings the total to 2.1 seconds, so the two checks bracket the search at 2 seconds.
    engine.stepSeconds(0.2f);
    EXPECT_TRUE(anim->GetBool("IsMove"));
    EXPECT_EQ(agent->destination(), goal.transform().position());

    engine.stepSeconds(4.0f);
    EXPECT_LE(agent->remainingDistance(), walker->attackDistence);
    EXPECT_FALSE(anim->GetBool("IsMove")) << "in reach it stops";
    EXPECT_GT(facing(goal), 0.99f);
}

TEST_F(HumanAiTargetTest, ALostTargetReturnsItToSearchingForTheNext) {
    engine::GameObject& first = target({4.0f, 0.0f, 0.0f});
    engine.stepSeconds(2.1f);
    ASSERT_TRUE(anim->GetBool("IsMove"));
    engine.destroy(first);
    // Moves the animator off Zombie_Idle by hand, so finding that state one frame later shows that
    // losing the target put it back.
    anim->Play("Walk");
    engine.stepFrames(1);
    EXPECT_EQ(anim->currentState(), "Zombie_Idle");

    const engine::GameObject& next = target({-4.0f, 0.0f, 6.0f});
    // Much shorter than the 2 seconds before the first search, so the walker must look again
    // sooner once it has lost a target.
    engine.stepSeconds(0.35f);
    EXPECT_TRUE(anim->GetBool("IsMove"));
    EXPECT_EQ(agent->destination(), next.transform().position());
}

TEST_F(HumanAiTargetTest, DoesNothingWhileNotFollowing) {
    target({4.0f, 0.0f, 0.0f});
    // Switched off before any frame runs. The 4 seconds that follow are twice the wait for the
    // first search, and the state stays Walk because not even the idle state is entered.
    walker->FollowTarget = false;
    engine.stepSeconds(4.0f);
    EXPECT_EQ(anim->currentState(), "Walk");
    EXPECT_FALSE(anim->GetBool("IsMove"));
    EXPECT_EQ(walker->transform().position(), glm::vec3(-4.0f, 0.0f, 0.0f));
}

TEST_F(HumanAiTargetTest, CheckTakesTheTargetAtOnce) {
    const engine::GameObject& goal = target({4.0f, 0.0f, 0.0f});
    engine.stepFrames(1);
    ASSERT_TRUE(walker->callOperation("Check"));
    engine.stepFrames(1);
    EXPECT_TRUE(anim->GetBool("IsMove"));
    EXPECT_EQ(agent->destination(), goal.transform().position());
}

}  // namespace
