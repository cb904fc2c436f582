/*
 * Builds one building as a flat list of parts from its fields and a seed. Creation and navigation
 * both go through parts(), which adds lit windows first, then a door or passage, two window slabs
 * per band, parapet, roof and corner piers with the collision body. A band is a run of whole
 * floors, and the steps that need bands work them out again from the fields, so they agree without
 * stored state. The seeded windows, door and roof props share one random stream, so an extra draw
 * in one step changes what follows it.
 */
#include "platform/packages/CityBuilding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string_view>

#include "platform/packages/CityKit.h"
#include "platform/packages/CityRandom.h"
#include "platform/render/DayLight.h"

namespace engine {

namespace {

// The names refuseMismatches() accepts. Its message spells out the same list by hand, so the two
// have to change together.
constexpr std::array<std::string_view, 5> kFacades{"bricks", "windows", "asphalt", "grass", "none"};
// Cells of the windows texture along each side of one repeat.
constexpr float kTextureCells = 4.0f;
// Caps the slab count: each band costs two window slabs and at most one ledge.
constexpr int kMaxBands = 3;
constexpr glm::vec4 kLit{1.0f, 0.86f, 0.52f, 1.0f};
constexpr glm::vec4 kRoof{0.3f, 0.3f, 0.32f, 1.0f};
constexpr glm::vec4 kMetal{0.55f, 0.56f, 0.58f, 1.0f};
constexpr glm::vec4 kDoor{0.16f, 0.12f, 0.1f, 1.0f};
constexpr glm::vec4 kPassage{0.05f, 0.05f, 0.06f, 1.0f};
// Each lit window is a part of its own, so the evening's share is held to a budget.
constexpr int kEveningWindowBudget = 12;
// The evening's windows draw from a stream of their own, so door and roof props stay put.
constexpr std::uint64_t kEveningStream = 0x5EEDull;

// Leaves alpha alone, because CityKit::place() picks the see-through path by alpha.
glm::vec4 shade(const glm::vec4& color, float share) {
    return {glm::clamp(glm::vec3(color) * share, 0.0f, 1.0f), color.a};
}

glm::vec4 towardWhite(const glm::vec4& color, float share) {
    return {glm::mix(glm::vec3(color), glm::vec3(1.0f), share), color.a};
}

CityPart box(std::string name, glm::vec3 position, glm::vec3 scale, glm::vec4 color) {
    CityPart part;
    part.name = std::move(name);
    part.position = position;
    part.scale = scale;
    part.color = color;
    return part;
}

CityPart solidBox(std::string name, glm::vec3 position, glm::vec3 scale, glm::vec4 color) {
    CityPart part = box(std::move(name), position, scale, color);
    part.solid = true;
    return part;
}

}  // namespace

void CityBuilding::reflect(FieldVisitor& v) {
    field(v, "seed", seed, atLeast(0));
    field(v, "width", width, within(3, 200));
    field(v, "depth", depth, within(3, 200));
    field(v, "floors", floors, within(1, 80));
    field(v, "floorHeight", floorHeight, within(2.5, 6));
    field(v, "facade", facade);
    field(v, "tint", tint, kUnit);
    field(v, "parapetHeight", parapetHeight, within(0, 3));
    field(v, "litWindows", litWindows, within(0, 24));
    field(v, "roofProps", roofProps);
    field(v, "solid", solid);
    field(v, "passage", passage, within(0, 200));
    refuseMismatches(v);
}

// Holds the rules that tie several fields together, so reflect() calls it after visiting the
// fields it compares.
void CityBuilding::refuseMismatches(FieldVisitor& v) const {
    if (std::find(kFacades.begin(), kFacades.end(), facade) == kFacades.end())
        v.refuse("facade", "must be one of bricks, windows, asphalt, grass, none");
    // The floors test comes first because windowCount() calls bands(), which would divide zero by
    // zero for a building of no floors.
    if (floors >= 1 && litWindows > windowCount())
        v.refuse("litWindows",
                 "asks for more lit windows than the facade has (" + std::to_string(windowCount()) + ")");
    // A front 15 m wide on a 15 m deep building has piers of 0.6 m, so its passage may be up to
    // 13.8 m wide.
    if (passage > width - 2.0f * pier()) v.refuse("passage", "must leave the corner piers standing");
}

// The light share is read once, here; a later change of day light does not reach parts already
// placed.
void CityBuilding::onCreated() { CityKit::place(gameObject(), parts(DayLight::litWindowShare(engine()))); }

// Lit windows are never solid, so the evening's share does not change the shapes.
void CityBuilding::addCreatedShapes(NavGeometry& geometry) const {
    CityKit::addSolidShapes(gameObject(), parts(), geometry);
}

// Both streams are made afresh on each call, so equal fields and share give an equal list. The
// colliders and the navigation shapes match because of this.
std::vector<CityPart> CityBuilding::parts(float litWindowShare) const {
    std::vector<CityPart> out;
    CityRandom random(static_cast<std::uint64_t>(seed));
    CityRandom evening(static_cast<std::uint64_t>(seed) + kEveningStream);
    // Shared by both lightWindows() calls, so an evening window cannot land on a cell the seeded
    // windows already hold.
    std::set<Cell> taken;
    // Outer skins before the body they cover, so the body's hidden faces fail the depth test unshaded.
    lightWindows(out, random, taken, litWindows, false);
    lightWindows(out, evening, taken, eveningWindows(litWindowShare), true);
    // The door takes its place from the shared stream while the passage draws nothing, so
    // switching between them can also change the roof props of the same seed.
    if (passage > 0.0f)
        passageway(out);
    else
        door(out, random);
    for (const Band& band : bands()) windowGrid(out, band);
    parapet(out);
    roof(out, random);
    body(out);
    return out;
}

// An opening of 1.4 storeys that stays 0.3 m below the roof line. With 3 m floors that is 4.2 m,
// but a single-storey building gets 2.7 m.
float CityBuilding::passageHeight() const { return std::min(1.4f * floorHeight, height() - 0.3f); }

// 8% of the shorter side, reaching the 0.6 m cap from 7.5 m upwards; a 3 m side gives 0.24 m.
float CityBuilding::pier() const { return std::min(0.6f, 0.08f * std::min(width, depth)); }

// Splits the floors so that a band's N columns come out about 0.8 floor heights wide on an average
// face. For 15 by 15 m with 13 floors of 3 m, 13.8 m across over 2.4 m gives 6 per band, so two
// bands: floors 0 to 6 and 7 to 12.
std::vector<CityBuilding::Band> CityBuilding::bands() const {
    const float across = (width + depth) * 0.5f - 2.0f * pier();
    const int wanted = static_cast<int>(std::lround(across / (floorHeight * 0.8f)));
    // The lower bound is floors / kMaxBands rounded up, 5 for 13 floors, which stops narrow towers
    // from asking for too many bands. The upper bound keeps a band within the building.
    const int perBand = std::clamp(wanted, (floors + kMaxBands - 1) / kMaxBands, floors);
    const int count =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(floors) / perBand)), 1, kMaxBands);
    std::vector<Band> out;
    int first = 0;
    for (int i = 0; i < count; ++i) {
        // The first floors % count bands take one floor more, so the sizes add up to exactly
        // `floors`.
        const int size = floors / count + (i < floors % count ? 1 : 0);
        out.push_back({first, size});
        first += size;
    }
    return out;
}

// A band of N floors has N columns on each of four faces, so bands of 7 and 6 floors hold 196 +
// 144 = 340 windows.
int CityBuilding::windowCount() const {
    int count = 0;
    for (const Band& band : bands()) count += 4 * band.floorCount * band.floorCount;
    return count;
}

// The window slabs are the walls; corner piers of the facade close them. The body only collides:
// drawn, it would be shaded a second time behind every slab.
void CityBuilding::body(std::vector<CityPart>& out) const {
    const float tall = height();
    for (const float x : {-1.0f, 1.0f})
        for (const float z : {-1.0f, 1.0f}) {
            CityPart pillar =
                box("Pier", {x * (width - pier()) * 0.5f, tall * 0.5f, z * (depth - pier()) * 0.5f},
                    {pier(), tall, pier()}, tint);
            pillar.texture = facade;
            // One texture repeat for about 4 m of height and at least one: a 21 m pier gets 5.
            pillar.tiling = std::max(1.0f, std::round(tall / 4.0f));
            out.push_back(pillar);
        }
    // Turning `solid` off drops only this box; the piers are still drawn, and the parapet and
    // solid roof props keep their colliders.
    if (!solid) return;
    CityPart part = box("Body", {0.0f, tall * 0.5f, 0.0f}, {width, tall, depth}, tint);
    part.mesh = "none";
    part.solid = true;
    out.push_back(part);
}

// Two crossing slabs per band: one shows the grid on the front and back, the other on the sides,
// leaving the facade's corner piers between them.
void CityBuilding::windowGrid(std::vector<CityPart>& out, const Band& band) const {
    const float tall = static_cast<float>(band.floorCount) * floorHeight;
    const float y =
        (static_cast<float>(band.firstFloor) + static_cast<float>(band.floorCount) * 0.5f) * floorHeight;
    // One repeat holds four cells, so a band of 6 floors needs 1.5 repeats to show 6 windows each
    // way.
    const float tiling = static_cast<float>(band.floorCount) / kTextureCells;
    const glm::vec4 frame = towardWhite(tint, 0.55f);
    CityPart front = box("Windows", {0.0f, y, 0.0f}, {width - 2.0f * pier(), tall, depth}, frame);
    front.texture = "windows";
    front.tiling = tiling;
    CityPart side = front;
    side.scale = {width, tall, depth - 2.0f * pier()};
    out.push_back(front);
    out.push_back(side);
    // Lower bands end in a ledge; the top band gets one only when there is no parapet to finish
    // the wall.
    if (band.firstFloor + band.floorCount < floors || parapetHeight == 0.0f) {
        const float top = y + tall * 0.5f;
        out.push_back(
            box("Ledge", {0.0f, top, 0.0f}, {width + 0.3f, 0.22f, depth + 0.3f}, towardWhite(tint, 0.3f)));
    }
}

// The share counts the fixed windows too, so only the difference is added. Half of 340 windows is
// 170, the budget cuts that to 12, and with 4 already lit 8 are added; 12 or more fixed windows
// leave none.
int CityBuilding::eveningWindows(float litWindowShare) const {
    const int shared = static_cast<int>(std::lround(litWindowShare * static_cast<float>(windowCount())));
    return std::max(0, std::min(shared, kEveningWindowBudget) - litWindows);
}

void CityBuilding::lightWindows(std::vector<CityPart>& out, CityRandom& random, std::set<Cell>& taken,
                                int count, bool frontOnly) const {
    const std::vector<Band> all = bands();
    // Counted from what is already taken, so the second call adds its own windows on top of the
    // first call's.
    const std::size_t goal = taken.size() + static_cast<std::size_t>(count);
    // At most 8 tries per window. Guessing could go on forever once the free cells run out, so a
    // crowded or blocked face may end with fewer lit windows than asked.
    for (int tries = 0; taken.size() < goal && tries < count * 8; ++tries) {
        const int bandIndex = random.below(static_cast<int>(all.size()));
        const Band& band = all[static_cast<std::size_t>(bandIndex)];
        // Braces evaluate left to right, which fixes the draw order as face, column, floor on
        // every compiler.
        const Cell cell{bandIndex, frontOnly ? 0 : random.below(4), random.below(band.floorCount),
                        random.below(band.floorCount)};
        // The passage test has to come first: a blocked cell put into `taken` would count towards
        // the goal without lighting anything.
        if (behindPassage(cell) || !taken.insert(cell).second) continue;
        out.push_back(litWindow(cell));
    }
}

CityPart CityBuilding::litWindow(const Cell& cell) const {
    const Band band = bands()[static_cast<std::size_t>(cell[0])];
    const bool frontBack = cell[1] < 2;
    // Even faces (front, left) lie on the negative side of their axis, odd ones (back, right) on
    // the positive side.
    const float sign = cell[1] % 2 == 0 ? -1.0f : 1.0f;
    const float span = (frontBack ? width : depth) - 2.0f * pier();
    const float column = span / static_cast<float>(band.floorCount);
    // Centre of the column. A 13.8 m span with 6 columns of 2.3 m puts column 0 at -6.9 + 1.15 =
    // -5.75.
    const float along = -span * 0.5f + (static_cast<float>(cell[2]) + 0.5f) * column;
    // Half the slab's 0.04 m thickness, so its back touches the wall and its front stands clear of
    // the window grid.
    const float face = (frontBack ? depth : width) * 0.5f + 0.02f;
    const float y = (static_cast<float>(band.firstFloor + cell[3]) + 0.5f) * floorHeight;
    // Written for the front and back; the side faces swap x and z so the thin axis still points
    // outwards.
    const glm::vec3 size{column * 0.6f, floorHeight * 0.65f, 0.04f};
    return frontBack ? box("LitWindow", {along, y, sign * face}, size, kLit)
                     : box("LitWindow", {sign * face, y, along}, {size.z, size.y, size.x}, kLit);
}

bool CityBuilding::behindPassage(const Cell& cell) const {
    if (passage <= 0.0f || cell[1] != 0) return false;
    const Band band = bands()[static_cast<std::size_t>(cell[0])];
    const float column = (width - 2.0f * pier()) / static_cast<float>(band.floorCount);
    const float left = -(width - 2.0f * pier()) * 0.5f + static_cast<float>(cell[2]) * column;
    const float floorBottom = static_cast<float>(band.firstFloor + cell[3]) * floorHeight;
    // True when the window's whole cell overlaps the opening. A 4 m passage 4.2 m high, under 3 m
    // floors and 2.3 m columns in a 6-column band, blocks columns 2 and 3 on floors 0 and 1.
    return floorBottom < passageHeight() && left < passage * 0.5f && left + column > -passage * 0.5f;
}

void CityBuilding::parapet(std::vector<CityPart>& out) const {
    if (parapetHeight == 0.0f) return;
    constexpr float thick = 0.3f;
    const float y = height() + parapetHeight * 0.5f;
    const glm::vec4 color = shade(tint, 0.85f);
    for (const float side : {-1.0f, 1.0f}) {
        out.push_back(solidBox("Parapet", {0.0f, y, side * (depth - thick) * 0.5f},
                               {width, parapetHeight, thick}, color));
        // Shortened by both thicknesses so the side walls fit between the front and back ones
        // without overlapping at the corners.
        out.push_back(solidBox("Parapet", {side * (width - thick) * 0.5f, y, 0.0f},
                               {thick, parapetHeight, depth - 2.0f * thick}, color));
    }
}

// Props stand on a grid of spots in the back half of the roof, each on its own spot.
void CityBuilding::roof(std::vector<CityPart>& out, CityRandom& random) const {
    const float top = height();
    // Inset by the parapet's 0.3 m on each side, with its underside resting on the roof line.
    CityPart slab = box("Roof", {0.0f, top + 0.025f, 0.0f}, {width - 0.6f, 0.05f, depth - 0.6f}, kRoof);
    out.push_back(slab);
    if (!roofProps) return;
    std::vector<glm::vec2> spots;
    // Spots are 3.4 m apart, wider than the broadest prop at 2.4 m. A 12 by 12 m roof has one row
    // at z = 3.8 with x = -4, -0.6 and 2.8; at a depth of 6.8 m or less there is no room and no
    // props appear.
    for (float z = depth * 0.5f - 2.2f; z > 1.2f; z -= 3.4f)
        for (float x = -width * 0.5f + 2.0f; x < width * 0.5f - 1.6f; x += 3.4f) spots.push_back({x, z});
    // Shuffled by hand with CityRandom, since std::shuffle may order the same draws differently on
    // another standard library.
    for (std::size_t i = spots.size(); i > 1; --i)
        std::swap(spots[i - 1], spots[static_cast<std::size_t>(random.below(static_cast<int>(i)))]);
    // Two to five props, or fewer when the spots run out.
    const std::size_t count =
        std::min<std::size_t>(spots.size(), static_cast<std::size_t>(2 + random.below(4)));
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 at{spots[i].x, top, spots[i].y};
        // The index decides the kind, so the smallest choice of two is a stairwell and a tank; air
        // units and then an antenna come with larger counts.
        switch (i) {
            case 0:
                out.push_back(solidBox("Stairwell", at + glm::vec3(0.0f, 1.3f, 0.0f), {2.4f, 2.6f, 2.4f},
                                       shade(tint, 0.9f)));
                out.push_back(
                    box("StairDoor", at + glm::vec3(0.0f, 1.0f, -1.23f), {0.9f, 2.0f, 0.06f}, kDoor));
                break;
            case 1: {
                out.push_back(box("TankStand", at + glm::vec3(0.0f, 0.5f, 0.0f), {1.6f, 1.0f, 1.6f},
                                  shade(kMetal, 0.6f)));
                // A cylinder is two units tall, so scale 1.2 makes 2.4 m, from the top of the
                // stand at 1 m up to 3.4 m.
                CityPart tank = box("WaterTank", at + glm::vec3(0.0f, 2.2f, 0.0f), {2.2f, 1.2f, 2.2f},
                                    {0.45f, 0.32f, 0.22f, 1.0f});
                tank.mesh = "cylinder";
                out.push_back(tank);
                // One undrawn box stands in for both the stand and the tank, which carry no
                // collider themselves.
                CityPart bounds =
                    solidBox("TankBounds", at + glm::vec3(0.0f, 1.7f, 0.0f), {2.2f, 3.4f, 2.2f}, kMetal);
                bounds.mesh = "none";
                out.push_back(bounds);
                break;
            }
            case 2:
            case 3:
                out.push_back(
                    solidBox("AirUnit", at + glm::vec3(0.0f, 0.45f, 0.0f), {1.4f, 0.9f, 1.1f}, kMetal));
                break;
            default: {
                CityPart mast =
                    box("Antenna", at + glm::vec3(0.0f, 1.6f, 0.0f), {0.08f, 1.6f, 0.08f}, kMetal);
                mast.mesh = "cylinder";
                out.push_back(mast);
            }
        }
    }
}

void CityBuilding::door(std::vector<CityPart>& out, CityRandom& random) const {
    // How far the door's centre may move from the middle: its 0.8 m half width and 0.4 m of wall
    // stay clear of the pier. A 12 m front with 0.6 m piers leaves 4.2 m each way.
    const float room = std::max(0.0f, width * 0.5f - pier() - 1.2f);
    const float x = random.range(-room, room);
    out.push_back(box("Door", {x, 1.2f, -depth * 0.5f - 0.02f}, {1.6f, 2.4f, 0.1f}, kDoor));
}

// A dark mouth on the front: whatever drives in is hidden by the walls behind it.
void CityBuilding::passageway(std::vector<CityPart>& out) const {
    // The same height behindPassage() tests against, so lit windows keep clear of the opening
    // drawn here.
    const float tall = passageHeight();
    out.push_back(
        box("Passage", {0.0f, tall * 0.5f, -depth * 0.5f - 0.02f}, {passage, tall, 0.1f}, kPassage));
}

}  // namespace engine
