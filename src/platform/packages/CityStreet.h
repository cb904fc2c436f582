#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/navigation/CreatedShapes.h"
#include "platform/packages/CityPart.h"

namespace engine {

class CityRandom;

// A street along its object's Z axis, centred on the origin with the road's top at y = 0: lanes
// with markings, a zebra crossing, raised sidewalks with kerbs, lamps, trees, benches and parked
// cars. Lamps, trees, benches and cars keep out of the stretch from `clearFrom` to `clearTo`, so a
// view down the street can stay open. Lamp posts, tree trunks, benches and parked cars stop
// bullets and walkers, one box each; the road, leaves and lamp heads do not.
class CityStreet : public Component, public CreatedShapes {
    SNIPER_COMPONENT(CityStreet)

public:
    int seed = 1;
    float length = 100.0f;
    int lanes = 2;
    float laneWidth = 3.5f;
    float sidewalkWidth = 4.0f;
    bool crossing = true;
    float crossingAt = 0.0f;  // along Z
    int lamps = 6;
    int trees = 6;
    int benches = 2;
    int parkedCars = 4;
    float clearFrom = 0.0f;
    float clearTo = 0.0f;

    void reflect(FieldVisitor& v) override;
    void onCreated() override;
    void addCreatedShapes(NavGeometry& geometry) const override;

    std::vector<CityPart> parts() const;
    float roadWidth() const { return static_cast<float>(lanes) * laneWidth; }

private:
    void road(std::vector<CityPart>& out) const;
    void markings(std::vector<CityPart>& out) const;
    void zebra(std::vector<CityPart>& out) const;
    void sidewalks(std::vector<CityPart>& out) const;
    void lampPosts(std::vector<CityPart>& out) const;
    void treeRow(std::vector<CityPart>& out, CityRandom& random) const;
    void benchRow(std::vector<CityPart>& out, CityRandom& random) const;
    void parked(std::vector<CityPart>& out, CityRandom& random) const;
    // Evenly spread places along the street outside the clear stretch, at most `count`.
    std::vector<float> spots(int count, float offset) const;
    void refuseMismatches(FieldVisitor& v) const;
};

}  // namespace engine
