#pragma once

#include <array>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/navigation/CreatedShapes.h"
#include "platform/packages/CityPart.h"

namespace engine {

class CityRandom;

// A building standing on y = 0 around its object's origin, its front facing -Z: a facade body, a
// window grid of one window per floor and column, ledges, a roof parapet, roof props in the back
// half of the roof (+Z, so a front stays clear for whoever stands there) and a street door, or a
// passage for a street to run into. Body, parapet and roof props stop bullets. Made when
// created; the same fields and the scene's day light give the same building.
class CityBuilding : public Component, public CreatedShapes {
    SNIPER_COMPONENT(CityBuilding)

public:
    int seed = 1;
    float width = 12.0f;
    float depth = 12.0f;
    int floors = 6;
    float floorHeight = 3.0f;
    std::string facade = "bricks";  // bricks, windows, asphalt, grass, none
    glm::vec4 tint{0.7f, 0.45f, 0.35f, 1.0f};
    float parapetHeight = 0.9f;
    int litWindows = 4;
    bool roofProps = true;
    bool solid = true;     // the body stops bullets and walkers
    float passage = 0.0f;  // width of a dark opening at the foot of the front, 0 for a door

    void reflect(FieldVisitor& v) override;
    void onCreated() override;
    void addCreatedShapes(NavGeometry& geometry) const override;

    // The evening lights up to `litWindowShare` of the windows, within a budget, on top of
    // `litWindows`; the extra ones face the front.
    std::vector<CityPart> parts(float litWindowShare = 0.0f) const;
    float height() const { return static_cast<float>(floors) * floorHeight; }
    float passageHeight() const;

private:
    struct Band {
        int firstFloor;
        int floorCount;
    };
    // Band, face (front, back, left, right), column and floor of one window.
    using Cell = std::array<int, 4>;
    // The texture repeats its grid evenly both ways, so a band of N floors shows N columns a face.
    std::vector<Band> bands() const;
    int windowCount() const;
    float pier() const;
    void body(std::vector<CityPart>& out) const;
    void windowGrid(std::vector<CityPart>& out, const Band& band) const;
    // Lights `count` more free cells, on the front only when asked.
    void lightWindows(std::vector<CityPart>& out, CityRandom& random, std::set<Cell>& taken, int count,
                      bool frontOnly) const;
    int eveningWindows(float litWindowShare) const;
    CityPart litWindow(const Cell& cell) const;
    bool behindPassage(const Cell& cell) const;
    void parapet(std::vector<CityPart>& out) const;
    void roof(std::vector<CityPart>& out, CityRandom& random) const;
    void door(std::vector<CityPart>& out, CityRandom& random) const;
    void passageway(std::vector<CityPart>& out) const;
    void refuseMismatches(FieldVisitor& v) const;
};

}  // namespace engine
