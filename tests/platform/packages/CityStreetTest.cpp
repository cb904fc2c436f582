#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/CityCar.h"
#include "platform/packages/CityStreet.h"
#include "platform/packages/CityTraffic.h"

namespace engine {
namespace {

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
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].position, again[i].position) << i;
    street.seed = 5;
    const std::vector<CityPart> other = street.parts();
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
    const float road = street.roadWidth() * 0.5f;
    for (const CityPart& part : street.parts()) {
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
        EXPECT_LE(std::abs(part.position.z), street.length * 0.5f + 2.5f) << part.name;
    }
}

TEST(CityStreetTest, LaneMarkingsFollowTheLanesAndTheCountStaysBounded) {
    const struct {
        int lanes;
        int centreLines;
        int dashedDividers;
    } cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 0, 2}, {4, 1, 2}};
    for (const auto& c : cases) {
        CityStreet street;
        street.lanes = c.lanes;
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
    const std::vector<CityPart> turned = CityCar::parts(9, {10.0f, 0.0f, 0.0f}, 180.0f);
    ASSERT_EQ(car.size(), 7u);
    EXPECT_EQ(count(car, "CarWheel"), 4);
    float lowest = 10.0f;
    for (std::size_t i = 0; i < car.size(); ++i) {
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
    car.transform().localRotation = glm::quat(glm::radians(glm::vec3(0.0f, 90.0f, 0.0f)));
    auto* traffic = car.addComponent<CityTraffic>();
    traffic->speed = 10.0f;
    traffic->length = 30.0f;
    engine.release(car);
    const glm::vec3 heading = car.transform().localRotation * glm::vec3(0.0f, 0.0f, 1.0f);
    engine.stepSeconds(1.0f, 0.02f);
    EXPECT_NEAR(glm::distance(car.transform().localPosition, glm::vec3(2.0f, 0.0f, -10.0f) + heading * 10.0f),
                0.0f, 0.25f);
    engine.stepSeconds(2.5f, 0.02f);
    EXPECT_NEAR(glm::distance(car.transform().localPosition, glm::vec3(2.0f, 0.0f, -10.0f) + heading * 5.0f),
                0.0f, 0.25f)
        << "35 m along a 30 m loop is 5 m past the start";
}

}  // namespace
}  // namespace engine
