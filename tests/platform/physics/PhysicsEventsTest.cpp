/*
 * Checks which trigger and contact reports objects receive when they are moved by code, by a
 * character controller or by falling. The fixture's boxes carry a log that lists, by name, what
 * each object has met, so a list's length shows whether a lasting overlap is reported once or
 * repeatedly. Objects are moved between fixed steps, and a position has no effect on the reports
 * until the next step runs. Cases that share one engine destroy their objects before the next case
 * reuses the names.
 */
#include <map>
#include <string>
#include <vector>

#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/Rigidbody.h"

namespace {

using engine::GameObject;

class PhysicsEventsTest : public PhysicsFixture {
protected:
    // Moves an object by code one fixed step at a time, as animation or game code would.
    void slide(GameObject& object, float toX, int steps) {
        // Each position is worked out from this starting point and not from the last step, so
        // rounding does not build up and the final step lands on toX. From -4 to 0 in 8 steps the
        // object moves 0.5 at a time.
        const float fromX = object.transform().localPosition.x;
        for (int i = 1; i <= steps; ++i) {
            object.transform().localPosition.x = fromX + (toX - fromX) * static_cast<float>(i) / steps;
            fixedSteps(1);
        }
    }
};

TEST_F(PhysicsEventsTest, KinematicMoverEntersStaticTriggerOncePerEntry) {
    // Two units wide, so it reaches from -1 to 1; the mover starts well outside it.
    GameObject& zone = box("Zone", {}, glm::vec3(2.0f), true);
    GameObject& mover = box("Mover", {-4.0f, 0.0f, 0.0f});
    slide(mover, 0.0f, 8);
    // The mover rests inside the zone, and these steps must not add reports.
    fixedSteps(10);
    EXPECT_EQ(log(zone).triggers, std::vector<std::string>{"Mover"});
    EXPECT_EQ(log(mover).triggers, std::vector<std::string>{"Zone"});
    EXPECT_TRUE(log(zone).contacts.empty());
    // It has to leave before it can enter again. Leaving adds nothing to the list; coming back
    // adds the second entry.
    slide(mover, 4.0f, 8);
    EXPECT_EQ(log(zone).triggers.size(), 1u);
    slide(mover, 0.0f, 8);
    EXPECT_EQ(log(zone).triggers, (std::vector<std::string>{"Mover", "Mover"}));
}

TEST_F(PhysicsEventsTest, CharacterControllerEnteringATriggerReportsEachEntry) {
    // The top of the ground lies at y = 0, where the walker starts.
    box("Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    GameObject& zone = box("Zone", {0.0f, 1.0f, 0.0f}, glm::vec3(2.0f), true);
    GameObject& walker = engine.createObject("Walker");
    walker.transform().localPosition = {-5.0f, 0.0f, 0.0f};
    auto* controller = walker.addComponent<engine::CharacterController>();
    walker.addComponent<EventLog>();
    auto walk = [&](float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The small downward part presses the walker onto the ground at every step.
            controller->Move({dx, -0.05f, 0.0f});
            fixedSteps(1);
        }
    };
    walk(0.25f, 20);
    // Twenty steps of 0.25 cover the 5 units from -5 to 0. This also shows that the trigger did
    // not hold the walker up.
    ASSERT_NEAR(walker.transform().position().x, 0.0f, 1e-3f);
    EXPECT_EQ(log(zone).triggers, std::vector<std::string>{"Walker"});
    walk(0.25f, 20);
    // The walk before this one ended at x = 5, outside the zone, so this way back makes a second
    // entry.
    walk(-0.25f, 20);
    EXPECT_EQ(log(zone).triggers, (std::vector<std::string>{"Walker", "Walker"}));
    EXPECT_TRUE(log(zone).contacts.empty());
}

TEST_F(PhysicsEventsTest, ArmMovedByCodeReportsContactWithStaticOrMovingLimb) {
    for (bool limbMoves : {false, true}) {
        SCOPED_TRACE(limbMoves ? "kinematic limb" : "static limb");
        GameObject& limb = box("Limb", {0.0f, 0.0f, 0.0f});
        GameObject& arm = box("Arm", {-3.0f, 0.0f, 0.0f});
        // Moving the limb first makes it a mover too, before the arm arrives.
        if (limbMoves) slide(limb, 0.2f, 2);
        // Stops 0.8 short of the limb's centre, close enough for the boxes to overlap: at -0.8 for
        // the static limb and at -0.6 for the one moved to 0.2.
        slide(arm, limb.transform().localPosition.x - 0.8f, 6);
        fixedSteps(5);
        EXPECT_EQ(log(limb).contacts, std::vector<std::string>{"Arm"});
        EXPECT_EQ(log(arm).contacts, std::vector<std::string>{"Limb"});
        EXPECT_TRUE(log(arm).triggers.empty());
        engine.destroy(limb);
        engine.destroy(arm);
    }
}

// Two rigs (a shapeless root, boxed hips, two arms beside each other and a hand hung from the hips through a
// shapeless joint) over a static ground; one shape is walked onto another by code, as an animator would.
TEST_F(PhysicsEventsTest, LimbsOfOneRigNeverMeetEachOtherButMeetOtherRigsAndTheGround) {
    struct Case {
        const char* what;
        const char* mover;
        const char* target;
        // Whether the mover should log the target. In the false cases its contact list has to stay
        // empty.
        bool meets;
    };
    const std::vector<Case> cases = {
        {"sibling arms", "ArmL.A", "ArmR.A", false},
        {"a hand below a shapeless joint and its hips", "Hand.A", "Hips.A", false},
        {"arms of two rigs", "ArmL.A", "ArmL.B", true},
        {"an arm and the ground", "ArmR.A", "Ground", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, GameObject*> named;
        named["Ground"] = &box("Ground", {0.0f, -4.0f, 0.0f}, {40.0f, 1.0f, 40.0f});
        for (const std::string rig : {"A", "B"}) {
            GameObject& root = engine.createObject("Rig." + rig);
            // The rigs stand 12 units apart, and the arms reach 2 units to either side of the
            // hips: ArmL.A is at -8, ArmR.A at -4 and ArmL.B at 4. On its way to ArmL.B the first
            // arm passes through its own hips and its sibling, which must not be reported.
            root.transform().localPosition = {rig == "A" ? -6.0f : 6.0f, 0.0f, 0.0f};
            GameObject& hips = box("Hips." + rig, {}, glm::vec3(1.0f), false, &root);
            GameObject& joint = engine.createObject("Joint." + rig, &hips);
            joint.transform().localPosition = {0.0f, 2.0f, 0.0f};
            named["Hips." + rig] = &hips;
            named["ArmL." + rig] = &box("ArmL." + rig, {-2.0f, 0.0f, 0.0f}, glm::vec3(1.0f), false, &hips);
            named["ArmR." + rig] = &box("ArmR." + rig, {2.0f, 0.0f, 0.0f}, glm::vec3(1.0f), false, &hips);
            named["Hand." + rig] = &box("Hand." + rig, {}, glm::vec3(1.0f), false, &joint);
        }
        GameObject& mover = *named.at(c.mover);
        const glm::vec3 from = mover.transform().position();
        // Both ends are world positions, copied before anything moves. The lift of 0.2 keeps the
        // two centres from coinciding.
        const glm::vec3 to = named.at(c.target)->transform().position() + glm::vec3(0.0f, 0.2f, 0.0f);
        for (int i = 1; i <= 6; ++i) {
            mover.transform().setPosition(glm::mix(from, to, static_cast<float>(i) / 6.0f));
            fixedSteps(1);
        }
        fixedSteps(3);
        const std::vector<std::string> met =
            c.meets ? std::vector<std::string>{c.target} : std::vector<std::string>{};
        EXPECT_EQ(log(mover).contacts, met);
        // Everything but the mover and its target must have met nothing, so a stray contact
        // between other parts fails the case as well.
        for (auto& [name, object] : named)
            if (object != &mover && name != c.target) {
                EXPECT_TRUE(log(*object).contacts.empty()) << name;
            }
        engine.destroy(*named.at("Ground"));
        engine.destroy(*engine.find("Rig.A"));
        engine.destroy(*engine.find("Rig.B"));
        // Runs a step with the old rigs gone before the next case builds new ones under the same
        // names.
        fixedSteps(1);
    }
}

TEST_F(PhysicsEventsTest, DynamicBodyLandingReportsOneContact) {
    GameObject& ground = box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    GameObject& crate = box("Crate", {0.0f, 2.0f, 0.0f});
    crate.addComponent<engine::Rigidbody>();
    // Leaves time to fall and then to lie on the ground, so the single entry also shows that
    // resting is not reported again.
    fixedSteps(150);
    EXPECT_EQ(log(ground).contacts, std::vector<std::string>{"Crate"});
}

TEST_F(PhysicsEventsTest, NoEventsForInactiveOrDestroyedObjects) {
    GameObject& zone = box("Zone", {}, glm::vec3(2.0f), true);
    GameObject& hidden = box("Hidden", {-4.0f, 0.0f, 0.0f});
    GameObject& doomed = box("Doomed", {-4.0f, 2.0f, 0.0f});
    // Both objects are taken out before the first fixed step runs.
    hidden.setActive(false);
    engine.destroy(doomed);
    // Moved into the zone while inactive, which must not count as an entry.
    hidden.transform().localPosition = {0.0f, 0.0f, 0.0f};
    fixedSteps(5);
    EXPECT_TRUE(log(zone).triggers.empty());
    // Once active again inside the zone, it is reported within a single step.
    hidden.setActive(true);
    hidden.transform().localPosition.x = 0.1f;
    fixedSteps(1);
    EXPECT_EQ(log(zone).triggers, std::vector<std::string>{"Hidden"});
}

// On its first report, destroys every listed object except the one it met.
class DestroyOthersOnEntry : public engine::Component {
    SNIPER_COMPONENT(DestroyOthersOnEntry)

public:
    // A Ref reads as empty once its object is destroyed, so the list can be walked again after
    // some victims are gone.
    std::vector<engine::Ref<GameObject>> victims;
    void onTriggerEnter(GameObject& other) override {
        for (const auto& victim : victims)
            if (GameObject* target = victim.get(); target && target != &other) engine().destroy(*target);
    }
};

TEST_F(PhysicsEventsTest, ObjectsDestroyedDuringDispatchGetNoReports) {
    GameObject& zone = box("Zone", {}, glm::vec3(4.0f), true);
    auto* destroyer = zone.addComponent<DestroyOthersOnEntry>();
    // The movers share one place outside the zone, which reaches from -2 to 2.
    for (int i = 0; i < 4; ++i)
        destroyer->victims.emplace_back(&box("Mover" + std::to_string(i), {-6.0f, 0.0f, 0.0f}));
    fixedSteps(1);
    // All four are moved in before the next step, so their entries fall into the same dispatch.
    // The first report destroys the other three, whose own entries must then be dropped.
    for (const auto& victim : destroyer->victims) victim->transform().localPosition.x = 0.0f;
    fixedSteps(1);
    // An ASSERT, because the last check reads the first element of this list.
    ASSERT_EQ(log(zone).triggers.size(), 1u);
    int survivors = 0;
    for (const auto& victim : destroyer->victims) survivors += victim ? 1 : 0;
    EXPECT_EQ(survivors, 1);
    // Which mover is reported first is not assumed: the survivor is looked up by the name the zone
    // logged, and it must have its own report of the zone.
    EXPECT_EQ(log(*engine.find(log(zone).triggers[0])).triggers, std::vector<std::string>{"Zone"});
}

}  // namespace
