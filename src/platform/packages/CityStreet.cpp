/*
 * Lays out a straight street along Z, centred on its object, as a list of parts. Road, paint,
 * sidewalks and lamps follow from the fields alone, while trees, benches and parked cars draw in
 * that order from one seeded stream. The rows of furniture take their places from spots(), which
 * leaves out the clear stretch. Creation and navigation each build the list anew and rely on
 * getting the same one.
 */
#include "platform/packages/CityStreet.h"

#include <algorithm>
#include <cmath>

#include "platform/packages/CityCar.h"
#include "platform/packages/CityKit.h"
#include "platform/packages/CityRandom.h"

namespace engine {

namespace {

constexpr float kKerbHeight = 0.15f;
// Just above a ground at y = 0, so the two never fight over the same depth.
constexpr float kRoadTop = 0.02f;
// Per lane line, so a long street does not grow more and more parts.
constexpr int kMaxDashes = 8;
constexpr glm::vec4 kAsphalt{0.42f, 0.42f, 0.44f, 1.0f};
constexpr glm::vec4 kPaint{0.92f, 0.92f, 0.88f, 1.0f};
constexpr glm::vec4 kCentre{0.9f, 0.75f, 0.2f, 1.0f};
constexpr glm::vec4 kPavement{0.66f, 0.64f, 0.6f, 1.0f};
constexpr glm::vec4 kKerb{0.78f, 0.77f, 0.74f, 1.0f};
constexpr glm::vec4 kPole{0.2f, 0.22f, 0.24f, 1.0f};
constexpr glm::vec4 kLamp{1.0f, 0.93f, 0.7f, 1.0f};
constexpr glm::vec4 kBark{0.33f, 0.23f, 0.15f, 1.0f};
constexpr glm::vec4 kWood{0.45f, 0.3f, 0.18f, 1.0f};

}  // namespace

void CityStreet::reflect(FieldVisitor& v) {
    field(v, "seed", seed, atLeast(0));
    field(v, "length", length, within(10, 2000));
    field(v, "lanes", lanes, within(1, 8));
    field(v, "laneWidth", laneWidth, within(2.5, 5));
    field(v, "sidewalkWidth", sidewalkWidth, within(1.5, 12));
    field(v, "crossing", crossing);
    field(v, "crossingAt", crossingAt, kMetres);
    field(v, "lamps", lamps, within(0, 40));
    field(v, "trees", trees, within(0, 40));
    field(v, "benches", benches, within(0, 20));
    field(v, "parkedCars", parkedCars, within(0, 24));
    field(v, "clearFrom", clearFrom, kMetres);
    field(v, "clearTo", clearTo, kMetres);
    refuseMismatches(v);
}

void CityStreet::refuseMismatches(FieldVisitor& v) const {
    // Stripes are 3 m long, so the 2 m margin keeps them on the road with half a metre to spare.
    if (crossing && std::abs(crossingAt) > length * 0.5f - 2.0f)
        v.refuse("crossingAt", "must lie on the street, at least 2 m from its ends");
    if (clearFrom > clearTo) v.refuse("clearTo", "must not be less than clearFrom");
}

void CityStreet::onCreated() { CityKit::place(gameObject(), parts()); }

void CityStreet::addCreatedShapes(NavGeometry& geometry) const {
    CityKit::addSolidShapes(gameObject(), parts(), geometry);
}

std::vector<CityPart> CityStreet::parts() const {
    std::vector<CityPart> out;
    CityRandom random(static_cast<std::uint64_t>(seed));
    road(out);
    markings(out);
    if (crossing) zebra(out);
    sidewalks(out);
    lampPosts(out);
    // From here the steps share the stream: another tree also changes the benches and cars after
    // it. Lamps and the crossing draw nothing and can change freely.
    treeRow(out, random);
    benchRow(out, random);
    parked(out, random);
    return out;
}

void CityStreet::road(std::vector<CityPart>& out) const {
    CityPart surface =
        CityPart::plain("Road", "box", {0.0f, kRoadTop - 0.05f, 0.0f}, {roadWidth(), 0.1f, length}, kAsphalt);
    surface.texture = "asphalt";
    surface.tiling = std::max(1.0f, std::round(length / 10.0f));
    out.push_back(surface);
}

// A solid centre line between the two directions, dashes between lanes of one direction.
void CityStreet::markings(std::vector<CityPart>& out) const {
    // One dash for each full 12 m up to the cap: 60 m gives 5, while 200 m gives 8 spread 25 m
    // apart.
    const int dashes = std::min(kMaxDashes, static_cast<int>(length / 12.0f));
    for (int lane = 1; lane < lanes; ++lane) {
        const float x = -roadWidth() * 0.5f + static_cast<float>(lane) * laneWidth;
        // Only an even number of lanes has a line in the middle; with an odd number, each line is
        // dashed.
        if (lanes % 2 == 0 && lane == lanes / 2) {
            out.push_back(CityPart::plain("CentreLine", "box", {x, kRoadTop + 0.005f, 0.0f},
                                          {0.15f, 0.01f, length}, kCentre));
            continue;
        }
        // A street shorter than 12 m has no dashes, and the 1 keeps this from dividing by zero.
        const float step = length / static_cast<float>(std::max(1, dashes));
        for (int i = 0; i < dashes; ++i)
            out.push_back(CityPart::plain(
                "LaneDash", "box",
                {x, kRoadTop + 0.005f, -length * 0.5f + (static_cast<float>(i) + 0.5f) * step},
                {0.12f, 0.01f, 3.0f}, kPaint));
    }
}

void CityStreet::zebra(std::vector<CityPart>& out) const {
    constexpr float pitch = 1.2f;
    const int stripes = static_cast<int>(roadWidth() / pitch);
    // Centres the row of stripes on the road. A 14 m road fits 11 stripes, the first at x = -6 and
    // the last at 6.
    const float first = -static_cast<float>(stripes - 1) * pitch * 0.5f;
    // The stripes' tops come 2 mm above the lane paint, so the two do not flicker where they
    // cross.
    for (int i = 0; i < stripes; ++i)
        out.push_back(CityPart::plain("Crossing", "box",
                                      {first + static_cast<float>(i) * pitch, kRoadTop + 0.006f, crossingAt},
                                      {0.6f, 0.012f, 3.0f}, kPaint));
}

void CityStreet::sidewalks(std::vector<CityPart>& out) const {
    const float edge = roadWidth() * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        // The slab reaches from 0.1 m below the ground up to the kerb height, so no gap shows
        // under it.
        out.push_back(CityPart::plain(
            "Sidewalk", "box", {side * (edge + sidewalkWidth * 0.5f), kKerbHeight * 0.5f - 0.05f, 0.0f},
            {sidewalkWidth, kKerbHeight + 0.1f, length}, kPavement));
        // Stands 1 cm above the pavement and 1 cm into the road, so no face shares a plane with
        // the sidewalk it overlaps.
        out.push_back(CityPart::plain("Kerb", "box", {side * (edge + 0.1f), kKerbHeight * 0.5f - 0.04f, 0.0f},
                                      {0.22f, kKerbHeight + 0.1f, length}, kKerb));
    }
}

// Divides the street into `count` equal steps and places one spot at the share `offset` of each.
// For 60 m, 4 spots and offset 0.5 that gives -22.5, -7.5, 7.5 and 22.5. Callers use different
// offsets to spread the rows, and may get fewer spots than they asked for.
std::vector<float> CityStreet::spots(int count, float offset) const {
    std::vector<float> out;
    if (count <= 0) return out;
    const float step = length / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float z = -length * 0.5f + (static_cast<float>(i) + offset) * step;
        // The clear stretch is widened by 2 m at both ends, so 0 to 10 drops the spot at 7.5 but
        // keeps -7.5. Equal ends mean there is no clear stretch.
        if (z < clearFrom - 2.0f || z > clearTo + 2.0f || clearFrom == clearTo) out.push_back(z);
    }
    return out;
}

// Lamps alternate sides, their heads reaching out over the road.
void CityStreet::lampPosts(std::vector<CityPart>& out) const {
    const float edge = roadWidth() * 0.5f + 0.6f;
    int index = 0;
    for (const float z : spots(lamps, 0.5f)) {
        // Counts the spots that are left, so the sides still alternate across a clear stretch.
        const float side = index++ % 2 == 0 ? -1.0f : 1.0f;
        // Cylinders are two units tall, so scale 3 makes a 6 m post standing on the sidewalk.
        CityPart post = CityPart::plain("LampPost", "cylinder", {side * edge, kKerbHeight + 3.0f, z},
                                        {0.14f, 3.0f, 0.14f}, kPole);
        post.solid = true;
        out.push_back(post);
        // The head spans from 0.85 m over the road to just behind the post. It has no collider.
        out.push_back(CityPart::plain("LampHead", "box", {side * (edge - 0.7f), kKerbHeight + 6.0f, z},
                                      {1.5f, 0.12f, 0.3f}, kLamp));
    }
}

void CityStreet::treeRow(std::vector<CityPart>& out, CityRandom& random) const {
    const float edge = roadWidth() * 0.5f + sidewalkWidth * 0.6f;
    int index = 0;
    for (const float z : spots(trees, 0.25f)) {
        // Starts on the side opposite the first lamp.
        const float side = index++ % 2 == 0 ? 1.0f : -1.0f;
        const float crown = random.range(2.2f, 3.2f);
        // Half the trunk's height, since the cylinder doubles it: trunks are 2.2 to 3 m tall.
        const float trunk = random.range(1.1f, 1.5f);
        const glm::vec4 leaves{random.range(0.14f, 0.24f), random.range(0.32f, 0.45f),
                               random.range(0.1f, 0.16f), 1.0f};
        CityPart stem = CityPart::plain("TreeTrunk", "cylinder", {side * edge, kKerbHeight + trunk, z},
                                        {0.28f, trunk, 0.28f}, kBark);
        // Only the trunk collides; the crown lets bullets through.
        stem.solid = true;
        out.push_back(stem);
        // The crown's centre is 0.35 crowns above the trunk's top and its half height is 0.55, so
        // the trunk ends inside the leaves.
        out.push_back(CityPart::plain("TreeCrown", "sphere",
                                      {side * edge, kKerbHeight + trunk * 2.0f + crown * 0.35f, z},
                                      {crown, crown * 1.1f, crown}, leaves));
    }
}

// Benches face the road from the outer edge of the sidewalk.
void CityStreet::benchRow(std::vector<CityPart>& out, CityRandom& random) const {
    const float edge = roadWidth() * 0.5f + sidewalkWidth - 0.6f;
    for (const float z : spots(benches, 0.7f)) {
        const float side = random.chance(0.5f) ? 1.0f : -1.0f;
        out.push_back(CityPart::plain("BenchSeat", "box", {side * edge, kKerbHeight + 0.45f, z},
                                      {0.5f, 0.08f, 1.6f}, kWood));
        out.push_back(CityPart::plain("BenchBack", "box", {side * (edge + 0.25f), kKerbHeight + 0.75f, z},
                                      {0.08f, 0.5f, 1.6f}, kWood));
        out.push_back(CityPart::plain("BenchFrame", "box", {side * edge, kKerbHeight + 0.2f, z},
                                      {0.45f, 0.4f, 1.3f}, kPole));
        // One undrawn box spans the seat and back, from the seat's road edge to the rear of the
        // backrest and up to its top.
        CityPart bounds =
            CityPart::plain("BenchBounds", "none", {side * (edge + 0.02f), kKerbHeight + 0.5f, z},
                            {0.54f, 1.0f, 1.6f}, kWood);
        bounds.solid = true;
        out.push_back(bounds);
    }
}

// Cars stand along the kerbs in the outer lanes, facing the way their side drives.
void CityStreet::parked(std::vector<CityPart>& out, CityRandom& random) const {
    // Cars are 1.8 m wide, so a centre 1.2 m from the road's edge leaves 0.3 m to the kerb.
    const float lane = roadWidth() * 0.5f - 1.2f;
    // The offset is drawn once for the whole row, before the cars' own draws, so the cars stay
    // evenly spaced.
    for (const float z : spots(parkedCars, random.range(0.3f, 0.7f))) {
        const float side = random.chance(0.5f) ? 1.0f : -1.0f;
        // Each car gets a seed of its own from the street's stream. The car model faces +Z, so
        // those on the negative side are turned round.
        const std::vector<CityPart> car =
            CityCar::parts(random.below(100000), {side * lane, 0.0f, z}, side > 0.0f ? 0.0f : 180.0f, true);
        out.insert(out.end(), car.begin(), car.end());
    }
}

}  // namespace engine
