#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/navigation/CreatedShapes.h"
#include "platform/packages/CityPart.h"

namespace engine {

// A car on y = 0 facing +Z: body, a cabin of dark glass under a painted roof, four wheels. The seed
// picks its length and paint. A solid car stops bullets with one box around it; cars in traffic
// are left hollow, so they never stand between a shooter and a target.
class CityCar : public Component, public CreatedShapes {
    SNIPER_COMPONENT(CityCar)

public:
    int seed = 1;
    bool solid = false;

    void reflect(FieldVisitor& v) override;
    void onCreated() override;
    void addCreatedShapes(NavGeometry& geometry) const override;

    // The car's parts moved to `at` and turned `yawDegrees` about Y, for pieces that park cars.
    static std::vector<CityPart> parts(int seed, glm::vec3 at = glm::vec3(0.0f), float yawDegrees = 0.0f,
                                       bool solid = false);
};

}  // namespace engine
