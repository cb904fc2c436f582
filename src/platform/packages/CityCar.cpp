/*
 * Builds a car from boxes and four cylinders, with its size and paint drawn from a seed. The
 * static parts() does the work for a car component and for pieces such as CityStreet that park
 * cars: it lays the car out at the origin, adds a collision box if asked, then turns and moves the
 * whole list.
 */
#include "platform/packages/CityCar.h"

#include <array>
#include <glm/gtc/quaternion.hpp>

#include "platform/packages/CityKit.h"
#include "platform/packages/CityRandom.h"

namespace engine {

namespace {

constexpr std::array<glm::vec4, 7> kPaints{{{0.62f, 0.08f, 0.07f, 1.0f},
                                            {0.1f, 0.2f, 0.45f, 1.0f},
                                            {0.85f, 0.85f, 0.82f, 1.0f},
                                            {0.12f, 0.12f, 0.13f, 1.0f},
                                            {0.5f, 0.52f, 0.55f, 1.0f},
                                            {0.85f, 0.62f, 0.1f, 1.0f},
                                            {0.15f, 0.35f, 0.2f, 1.0f}}};
constexpr glm::vec4 kGlass{0.1f, 0.12f, 0.16f, 1.0f};
constexpr glm::vec4 kTyre{0.06f, 0.06f, 0.06f, 1.0f};

}  // namespace

void CityCar::reflect(FieldVisitor& v) {
    field(v, "seed", seed, atLeast(0));
    field(v, "solid", solid);
}

void CityCar::onCreated() { CityKit::place(gameObject(), parts(seed, glm::vec3(0.0f), 0.0f, solid)); }

void CityCar::addCreatedShapes(NavGeometry& geometry) const {
    CityKit::addSolidShapes(gameObject(), parts(seed, glm::vec3(0.0f), 0.0f, solid), geometry);
}

// Length, body height and paint are drawn in that order; a new draw placed before them would
// change the look of existing seeds.
std::vector<CityPart> CityCar::parts(int seed, glm::vec3 at, float yawDegrees, bool solid) {
    CityRandom random(static_cast<std::uint64_t>(seed));
    const float length = random.range(3.9f, 4.7f);
    const float bodyHigh = random.range(0.6f, 0.8f);
    const glm::vec4 paint = kPaints[static_cast<std::size_t>(random.below(static_cast<int>(kPaints.size())))];
    const float bodyTop = 0.3f + bodyHigh;
    std::vector<CityPart> out{
        CityPart::plain("CarBody", "box", {0.0f, 0.3f + bodyHigh * 0.5f, 0.0f}, {1.8f, bodyHigh, length},
                        paint),
        CityPart::plain("CarCabin", "box", {0.0f, bodyTop + 0.28f, -0.08f * length},
                        {1.62f, 0.56f, length * 0.48f}, kGlass),
        CityPart::plain("CarRoof", "box", {0.0f, bodyTop + 0.59f, -0.08f * length},
                        {1.5f, 0.06f, length * 0.42f}, paint),
    };
    for (const float side : {-1.0f, 1.0f})
        for (const float end : {-1.0f, 1.0f}) {
            // Centre height and radius are both 0.33 m, so the tyre just touches the ground.
            CityPart wheel =
                CityPart::plain("CarWheel", "cylinder", {side * 0.82f, 0.33f, end * 0.32f * length},
                                {0.66f, 0.12f, 0.66f}, kTyre);
            // Cylinders stand along Y; a quarter turn about Z lays the axle across the car.
            wheel.rotation = {0.0f, 0.0f, 90.0f};
            out.push_back(wheel);
        }
    if (solid) {
        // The painted roof is centred 0.59 m above the body and is 0.06 m thick, so its top lies
        // at 0.62 m.
        const float roofTop = bodyTop + 0.62f;
        CityPart bounds = CityPart::plain("CarBounds", "none", {0.0f, roofTop * 0.5f, 0.0f},
                                          {1.8f, roofTop, length}, paint);
        bounds.solid = true;
        out.push_back(bounds);
    }
    const glm::quat turn(glm::radians(glm::vec3(0.0f, yawDegrees, 0.0f)));
    for (CityPart& part : out) {
        // Turned about the car's own origin before the move; the other order would swing the car
        // around the world origin.
        part.position = at + turn * part.position;
        part.rotation.y += yawDegrees;
    }
    return out;
}

}  // namespace engine
