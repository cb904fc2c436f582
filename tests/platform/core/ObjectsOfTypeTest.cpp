/*
 * Checks that an engine's lookup of components by type gives the right list after each change, in
 * the order the components were added. The fixture puts components on new objects and asks again
 * after adding, switching off or on, and destroying. Lists are compared as pointers, so both
 * identity and order count. A small component runs a callback in its update, which lets one test
 * make its changes in the middle of a step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {
namespace {

// An interface the engine knows nothing of, as the game's display and control interfaces are.
class Lit {
public:
    virtual ~Lit() = default;
};

class Lamp : public Component, public Lit {
    SNIPER_COMPONENT(Lamp)
};

class StreetLamp : public Lamp {
    SNIPER_COMPONENT(StreetLamp)
};

class Sign : public Component {
    SNIPER_COMPONENT(Sign)
};

// Runs a call in its update, so the lookups can be made in the middle of a frame.
class Caller : public Component {
    SNIPER_COMPONENT(Caller)

    void onUpdate() override {
        if (call) call();
    }

    std::function<void()> call;
};

class ObjectsOfTypeTest : public ::testing::Test {
protected:
    template <class T>
    T& add(const char* name, GameObject* parent = nullptr) {
        return *engine.createObject(name, parent).addComponent<T>();
    }
    std::vector<Lamp*> lamps() const { return engine.findObjectsOfType<Lamp>(); }

    Engine engine;
};

TEST_F(ObjectsOfTypeTest, DerivedTypesAndInterfacesComeInRegistrationOrderAsTheyAreAdded) {
    Lamp& first = add<Lamp>("First");
    add<Sign>("Sign");
    StreetLamp& street = add<StreetLamp>("Street");
    EXPECT_EQ(lamps(), (std::vector<Lamp*>{&first, &street}));

    // Added after the type was first asked for, on an object made before the others.
    GameObject& late = engine.createObject("Late");
    // This goes on the oldest object but is the third lamp added, so it is listed after the street
    // lamp: the order follows components, not objects.
    Lamp& again = *first.gameObject().addComponent<Lamp>();
    StreetLamp& lateStreet = *late.addComponent<StreetLamp>();
    EXPECT_EQ(lamps(), (std::vector<Lamp*>{&first, &street, &again, &lateStreet}));
    EXPECT_EQ(engine.findObjectsOfType<StreetLamp>(), (std::vector<StreetLamp*>{&street, &lateStreet}));
    EXPECT_EQ(engine.findObjectsOfType<Lit>(), (std::vector<Lit*>{&first, &street, &again, &lateStreet}));
    // Four lamps and the sign make 5.
    EXPECT_EQ(engine.findObjectsOfType<Component>().size(), 5u);
}

TEST_F(ObjectsOfTypeTest, ObjectsSwitchedOffAndOnMidFrameAreSeenAtOnce) {
    GameObject& pole = engine.createObject("Pole");
    Lamp& onPole = add<Lamp>("Head", &pole);
    Lamp& other = add<Lamp>("Other");
    Caller& caller = add<Caller>("Caller");
    std::vector<std::vector<Lamp*>> seen;
    Lamp* added = nullptr;
    caller.call = [&] {
        seen.push_back(lamps());
        pole.setActive(false);
        seen.push_back(lamps());
        added = &add<Lamp>("Added");
        seen.push_back(lamps());
        added->gameObject().setActive(false);
        pole.setActive(true);
        seen.push_back(lamps());
        // Clearing the call destroys this lambda and its captures, so it has to be the last thing
        // done here.
        caller.call = nullptr;
    };
    engine.step(1.0f / 60.0f);

    // Built after the step because it copies the pointer in added, which is null until the call
    // has run. In the last list the lamp on the pole is back in first place: being switched off
    // does not cost it its rank.
    const std::vector<std::vector<Lamp*>> expected{
        {&onPole, &other}, {&other}, {&other, added}, {&onPole, &other}};
    EXPECT_EQ(seen, expected);
}

TEST_F(ObjectsOfTypeTest, DestroyedComponentsLeaveAtOnceAndTheirMemoryIsNeverSeenAgain) {
    Lamp& kept = add<Lamp>("Kept");
    Lamp& goneAtOnce = add<Lamp>("GoneAtOnce");
    Lamp& goneWithObject = add<Lamp>("GoneWithObject");
    EXPECT_EQ(lamps().size(), 3u);
    engine.destroy(goneAtOnce);
    engine.destroy(goneWithObject.gameObject());
    EXPECT_EQ(lamps(), (std::vector<Lamp*>{&kept}));

    // After the frame frees them, new lamps may take their places in memory; each is listed once.
    engine.step(1.0f / 60.0f);
    Lamp& fresh = add<Lamp>("Fresh");
    Lamp& fresher = add<Lamp>("Fresher");
    EXPECT_EQ(lamps(), (std::vector<Lamp*>{&kept, &fresh, &fresher}));

    engine.destroy(kept.gameObject(), 0.5f);
    // 0.6 seconds of steps go past the 0.5 second delay, so the kept lamp is gone by now.
    engine.stepSeconds(0.6f);
    EXPECT_EQ(lamps(), (std::vector<Lamp*>{&fresh, &fresher}));
}

TEST_F(ObjectsOfTypeTest, EachEngineListsOnlyItsOwnComponents) {
    Lamp& here = add<Lamp>("Here");
    EXPECT_EQ(lamps(), (std::vector<Lamp*>{&here}));
    {
        // The second engine dies at the end of this block, and the check after it shows the first
        // one's list unchanged.
        Engine other;
        Lamp& there = *other.createObject("There").addComponent<Lamp>();
        EXPECT_EQ(other.findObjectsOfType<Lamp>(), (std::vector<Lamp*>{&there}));
        EXPECT_TRUE(other.findObjectsOfType<Sign>().empty());
    }
    EXPECT_EQ(lamps(), (std::vector<Lamp*>{&here}));
}

}  // namespace
}  // namespace engine
