#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

// Drives its object forward (its own +Z) at `speed` m/s and, after `length` metres, puts it back
// where it started, so a car loops along one lane for ever.
class CityTraffic : public Component {
    SNIPER_COMPONENT(CityTraffic)

public:
    float speed = 8.0f;
    float length = 100.0f;

    void reflect(FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

private:
    glm::vec3 start_{0.0f};
    float travelled_ = 0.0f;
};

}  // namespace engine
