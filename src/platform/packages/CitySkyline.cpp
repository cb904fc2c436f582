/*
 * Rings the object with box towers and lays a land slab beneath them. parts() walks once round the
 * circle, sending odd towers to the outer row, and takes sizes and greys from one seeded stream.
 * None of its parts is marked solid, so the navigation call adds no boxes.
 */
#include "platform/packages/CitySkyline.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/packages/CityKit.h"
#include "platform/packages/CityRandom.h"

namespace engine {

void CitySkyline::reflect(FieldVisitor& v) {
    field(v, "seed", seed, atLeast(0));
    field(v, "count", count, within(4, 96));
    field(v, "radius", radius, within(50, 5000));
    field(v, "minHeight", minHeight, within(5, 600));
    field(v, "maxHeight", maxHeight, within(5, 600));
    field(v, "land", land);
    field(v, "landColor", landColor, kUnit);
    if (minHeight > maxHeight) v.refuse("maxHeight", "must not be less than minHeight");
}

void CitySkyline::onCreated() { CityKit::place(gameObject(), parts()); }

void CitySkyline::addCreatedShapes(NavGeometry& geometry) const {
    CityKit::addSolidShapes(gameObject(), parts(), geometry);
}

// Odd towers stand a row further out and half a step round, filling the gaps of the inner row.
std::vector<CityPart> CitySkyline::parts() const {
    std::vector<CityPart> out;
    CityRandom random(static_cast<std::uint64_t>(seed));
    const float step = glm::two_pi<float>() / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const bool outer = i % 2 == 1;
        // With a radius of 300 the inner row falls between 285 and 315, the outer between about
        // 336 and 372, so the rows stay apart.
        const float distance = radius * (outer ? 1.18f : 1.0f) * random.range(0.95f, 1.05f);
        const float angle = static_cast<float>(i) * step;
        // Ground covered by one step at this distance. Neighbours in a row are two steps apart, so
        // a width of 1.3 to 1.7 arcs leaves a gap for the other row to fill.
        const float arc = distance * step;
        // The outer row is raised by a fifth to show above the inner one, so towers can exceed
        // maxHeight: 90 becomes 108.
        const float tall = random.range(minHeight, maxHeight) * (outer ? 1.2f : 1.0f);
        const float grey = random.range(0.5f, 0.75f);
        CityPart tower;
        tower.name = "Tower";
        tower.position = {std::sin(angle) * distance, tall * 0.5f, std::cos(angle) * distance};
        tower.rotation = {0.0f, glm::degrees(angle), 0.0f};
        tower.scale = {arc * random.range(1.3f, 1.7f), tall, arc * 0.6f};
        tower.color = {grey, grey * random.range(0.95f, 1.02f), grey * random.range(1.0f, 1.12f), 1.0f};
        tower.texture = "windows";
        tower.tiling = std::max(1.0f, std::round(tall / 14.0f));
        out.push_back(tower);
    }
    if (land) {
        CityPart ground;
        ground.name = "Land";
        ground.position = {0.0f, -0.05f, 0.0f};
        // Reaches 1.3 radii each way, past the outer row's furthest centres at about 1.24.
        ground.scale = {radius * 2.6f, 0.1f, radius * 2.6f};
        ground.color = landColor;
        ground.texture = "asphalt";
        ground.tiling = std::round(radius / 5.0f);
        out.push_back(ground);
    }
    return out;
}

}  // namespace engine
