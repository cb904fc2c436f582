#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/navigation/CreatedShapes.h"
#include "platform/packages/CityPart.h"

namespace engine {

// Far towers in two staggered rings around the object, tall enough to close the horizon all round,
// and the land (top at y = 0) out to them. Only seen, never hit: they carry no colliders. List it
// last: what is drawn late is mostly hidden and costs little.
class CitySkyline : public Component, public CreatedShapes {
    SNIPER_COMPONENT(CitySkyline)

public:
    int seed = 1;
    int count = 32;
    float radius = 300.0f;
    float minHeight = 30.0f;
    float maxHeight = 90.0f;
    bool land = true;
    glm::vec4 landColor{0.35f, 0.35f, 0.37f, 1.0f};

    void reflect(FieldVisitor& v) override;
    void onCreated() override;
    void addCreatedShapes(NavGeometry& geometry) const override;

    std::vector<CityPart> parts() const;
};

}  // namespace engine
