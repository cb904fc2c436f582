/*
 * Checks the street layout, the parts of a car, and how traffic drives, loops and brakes. The
 * street and car tests read part lists without an engine. The traffic tests put CityTraffic on
 * engine objects, step time forward in 0.02 s frames and compare positions with plain distance
 * sums. For the braking tests, small helpers set up cars that drive along +Z towards a person or a
 * stopped car.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/CityCar.h"
#include "platform/packages/CityStreet.h"
#include "platform/packages/CityTraffic.h"
#include "platform/packages/HitReceiver.h"
#include "platform/physics/BoxCollider.h"

namespace engine {
namespace {

// Matches the whole name, so "CarBody" does not count "CarRoof".
int count(const std::vector<CityPart>& parts, const std::string& name) {
    int n = 0;
    for (const CityPart& part : parts) n += part.name == name ? 1 : 0;
    return n;
}

TEST(CityStreetTest, ASeedGivesTheSameStreetAndAnotherSeedOtherTreesAndCars) {
    CityStreet street;
    street.seed = 4;
    const std::vector<CityPart> first = street.parts();
    const std::vector<CityPart> again = street.parts();
    // Ends the test on unequal sizes, since the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].position, again[i].position) << i;
    street.seed = 5;
    const std::vector<CityPart> other = street.parts();
    // Unequal sizes already settle it, and the loop then never runs, so other is not read past its
    // end.
    bool differs = other.size() != first.size();
    for (std::size_t i = 0; !differs && i < first.size(); ++i)
        differs = first[i].position != other[i].position || first[i].color != other[i].color;
    EXPECT_TRUE(differs);
}

TEST(CityStreetTest, PropsKeepOutOfTheClearStretchAndStayOnTheirSide) {
    CityStreet street;
    street.length = 120.0f;
    street.lanes = 3;
    street.trees = 12;
    street.benches = 6;
    street.parkedCars = 10;
    street.clearFrom = -20.0f;
    street.clearTo = 30.0f;
    // Half the road, measured from the centre line at x = 0; a part's side is judged by its
    // distance from there.
    const float road = street.roadWidth() * 0.5f;
    for (const CityPart& part : street.parts()) {
        // One part stands for each prop: the crown for a tree, the seat for a bench, the body for
        // a car. It is the part's centre that has to keep clear, not its edges.
        const bool prop = part.name == "TreeCrown" || part.name == "BenchSeat" || part.name == "CarBody";
        if (prop) {
            EXPECT_TRUE(part.position.z < -20.0f || part.position.z > 30.0f) << part.name << part.position.z;
        }
        if (part.name == "TreeTrunk" || part.name == "BenchSeat") {
            EXPECT_GT(std::abs(part.position.x), road);
        }
        if (part.name == "CarBody") {
            EXPECT_LT(std::abs(part.position.x), road) << "parked cars stand on the road";
        }
        // Centres may lie up to 2.5 m past the street's end, which is 62.5 m from the middle for
        // 120 m.
        EXPECT_LE(std::abs(part.position.z), street.length * 0.5f + 2.5f) << part.name;
    }
}

TEST(CityStreetTest, LaneMarkingsFollowTheLanesAndTheCountStaysBounded) {
    // An even number of lanes has a centre line in the middle, and the other lane borders are
    // dashed. Four lanes have three borders: one centre line and two dashed. Three lanes have two
    // borders, both dashed.
    const struct {
        int lanes;
        int centreLines;
        int dashedDividers;
    } cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 0, 2}, {4, 1, 2}};
    for (const auto& c : cases) {
        CityStreet street;
        street.lanes = c.lanes;
        // Long enough to reach the cap on dashes: 8 for each divider, so 16 in all for three or
        // four lanes.
        street.length = 2000.0f;
        const std::vector<CityPart> parts = street.parts();
        EXPECT_EQ(count(parts, "CentreLine"), c.centreLines) << c.lanes;
        EXPECT_EQ(count(parts, "LaneDash"), c.dashedDividers * 8) << "dashes are capped per divider";
    }
    CityStreet busiest;
    busiest.lanes = 8;
    busiest.length = 2000.0f;
    busiest.lamps = busiest.trees = 40;
    busiest.benches = 20;
    busiest.parkedCars = 24;
    EXPECT_LE(busiest.parts().size(), 550u) << "drawn parts and the collider boxes of benches and cars";
}

TEST(CityCarTest, WheelsStandOnTheGroundAndATurnedCarMirrorsItsParts) {
    const std::vector<CityPart> car = CityCar::parts(9);
    // Half a turn about the vertical axis negates x and z, and the car is then moved 10 m along x.
    // A part at x = 0.8 lands at 9.2.
    const std::vector<CityPart> turned = CityCar::parts(9, {10.0f, 0.0f, 0.0f}, 180.0f);
    ASSERT_EQ(car.size(), 7u);
    EXPECT_EQ(count(car, "CarWheel"), 4);
    // Starts above any wheel, so the first wheel replaces it.
    float lowest = 10.0f;
    for (std::size_t i = 0; i < car.size(); ++i) {
        // A wheel's scale.x is its diameter, so half of it below the centre is where the wheel
        // touches the ground.
        if (car[i].name == "CarWheel") lowest = std::min(lowest, car[i].position.y - car[i].scale.x * 0.5f);
        EXPECT_NEAR(turned[i].position.x, 10.0f - car[i].position.x, 1e-4f);
        EXPECT_NEAR(turned[i].position.z, -car[i].position.z, 1e-4f);
    }
    EXPECT_NEAR(lowest, 0.0f, 1e-4f);
}

TEST(CityTrafficTest, ACarDrivesAlongItsHeadingAndLoopsBackToItsStart) {
    Engine engine;
    GameObject& car = engine.createHeld("Car");
    car.transform().localPosition = {2.0f, 0.0f, -10.0f};
    // A quarter turn about Y points the car along +X. A car that ignored its rotation and drove
    // along +Z would fail.
    car.transform().localRotation = glm::quat(glm::radians(glm::vec3(0.0f, 90.0f, 0.0f)));
    auto* traffic = car.addComponent<CityTraffic>();
    traffic->speed = 10.0f;
    traffic->length = 30.0f;
    engine.release(car);
    const glm::vec3 heading = car.transform().localRotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // One second at 10 m/s is 10 m. The tolerance of 0.25 m is a little more than the 0.2 m
    // covered in one frame.
    engine.stepSeconds(1.0f, 0.02f);
    EXPECT_NEAR(glm::distance(car.transform().localPosition, glm::vec3(2.0f, 0.0f, -10.0f) + heading * 10.0f),
                0.0f, 0.25f);
    engine.stepSeconds(2.5f, 0.02f);
    EXPECT_NEAR(glm::distance(car.transform().localPosition, glm::vec3(2.0f, 0.0f, -10.0f) + heading * 5.0f),
                0.0f, 0.25f)
        << "35 m along a 30 m loop is 5 m past the start";
}

TEST(CityTrafficTest, CarsSharingALoopStartAtTheirOffsetAndWrapAtItsEnd) {
    // The offset adds to the distance driven, and the sum wraps at 30 m: 15 + 10 gives 25, while
    // 25 + 10 gives 35 and so 5. The last row looks at the car right at its start.
    const struct {
        float offset;
        float seconds;
        float along;
    } cases[] = {{0.0f, 1.0f, 10.0f}, {15.0f, 1.0f, 25.0f}, {25.0f, 1.0f, 5.0f}, {29.0f, 0.0f, 29.0f}};
    for (const auto& c : cases) {
        Engine engine;
        GameObject& car = engine.createHeld("Car");
        car.transform().localPosition = {1.75f, 0.0f, -40.0f};
        auto* traffic = car.addComponent<CityTraffic>();
        traffic->speed = 10.0f;
        traffic->length = 30.0f;
        traffic->startOffset = c.offset;
        engine.release(car);
        engine.step(0.02f);
        // The single step above counts towards the time, so a case of 1 s has 0.98 s left to run.
        engine.stepSeconds(c.seconds - 0.02f, 0.02f);
        EXPECT_NEAR(car.transform().localPosition.z, -40.0f + c.along, 0.25f) << c.offset << " " << c.seconds;
        EXPECT_EQ(car.transform().localPosition.x, 1.75f) << "a car keeps its lane";
    }
}

// Adds nothing to its base; person() pairs it with a box to make somebody for the cars to meet.
class Walker : public HitReceiver {
    SNIPER_COMPONENT(Walker)
};

// Cars drive up +Z looking 6 m ahead, towards something 30 m along.
CityTraffic& brakingCar(Engine& engine, const std::string& name, glm::vec3 at, float speed) {
    GameObject& object = engine.createObject(name);
    object.transform().localPosition = at;
    auto* traffic = object.addComponent<CityTraffic>();
    traffic->speed = speed;
    // Far more than a car covers in these tests, so none wraps back to its start: 12 s at 8 m/s is
    // 96 m.
    traffic->length = 500.0f;
    traffic->brakeDistance = 6.0f;
    return *traffic;
}

// The box is 1.8 m tall and centred at 0.9, so it stands on the ground. It is 0.5 m deep, which
// puts the side facing the car at z = 29.75.
GameObject& person(Engine& engine, float across) {
    GameObject& body = engine.createObject("Person");
    body.transform().localPosition = {across, 0.9f, 30.0f};
    body.addComponent<BoxCollider>()->size = {0.5f, 1.8f, 0.5f};
    body.addComponent<Walker>();
    return body;
}

// The car's nose, 2.4 m ahead of its centre. This holds only for cars that face +Z.
float front(const CityTraffic& traffic) { return traffic.transform().localPosition.z + 2.4f; }

TEST(CityTrafficTest, ACarHaltsShortOfAPersonInItsLaneAndDrivesOnOnceTheWayIsFree) {
    const struct {
        float across;
        bool halts;
    } cases[] = {{0.0f, true}, {0.8f, true}, {-0.8f, true}, {2.4f, false}};
    for (const auto& c : cases) {
        Engine engine;
        GameObject& walker = person(engine, c.across);
        const CityTraffic& traffic = brakingCar(engine, "Car", {0.0f, 0.0f, 0.0f}, 8.0f);
        // An unhindered car would cover 64 m, so a front short of 30 m afterwards means it really
        // stopped.
        engine.stepSeconds(8.0f, 0.02f);
        if (!c.halts) {
            EXPECT_GT(front(traffic), 40.0f) << c.across << ": a person beside the lane is no reason to stop";
            continue;
        }
        EXPECT_LT(traffic.currentSpeed(), 0.1f) << c.across;
        // Together with the next check this places the front between 26.75 and 28.75, which is 1
        // to 3 m short of the person.
        EXPECT_LT(front(traffic), 29.75f - 1.0f) << c.across << ": halts short of the person";
        EXPECT_GT(front(traffic), 29.75f - 3.0f) << c.across << ": but drives up close";
        walker.transform().localPosition.x = 6.0f;
        // The car has at least 11.25 m to go to pass 40, and 4 s at full speed would be 32 m,
        // which leaves time to pick up speed.
        engine.stepSeconds(4.0f, 0.02f);
        EXPECT_GT(front(traffic), 40.0f) << c.across << ": drives on once the person has left the lane";
    }
}

TEST(CityTrafficTest, ACarQueuesBehindAStoppedCarOfItsLaneButPassesOneInTheNextLane) {
    const struct {
        float across;
        bool queues;
    } cases[] = {{0.0f, true}, {0.6f, true}, {3.5f, false}};
    for (const auto& c : cases) {
        Engine engine;
        // A speed of 0 keeps this car where it was put, with its rear at z = 27.6.
        const CityTraffic& stopped = brakingCar(engine, "Stopped", {c.across, 0.0f, 30.0f}, 0.0f);
        const CityTraffic& follower = brakingCar(engine, "Follower", {0.0f, 0.0f, 0.0f}, 8.0f);
        engine.stepSeconds(8.0f, 0.02f);
        // Distance from the follower's nose to the stopped car's rear. It turns negative once the
        // follower has driven past.
        const float gap = stopped.transform().localPosition.z - 2.4f - front(follower);
        if (c.queues) {
            EXPECT_GT(gap, 0.5f) << c.across << ": never drives into the car ahead";
            EXPECT_LT(gap, 3.0f) << c.across;
        } else {
            EXPECT_LT(gap, -10.0f) << c.across << ": passed it";
        }
    }
}

}  // namespace
}  // namespace engine
