#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

// Drives its object forward (its own +Z) at `speed` m/s and, after `length` metres, puts it back
// where it started, so a car loops along one lane for ever; `startOffset` metres along the loop is
// where it is when the scene starts, so cars can share a loop. With a `brakeDistance` it slows
// for a person (anything a bullet can hit as a receiver) or another car of the traffic ahead in
// its lane and halts a little short of them, then drives on once the way is free.
class CityTraffic : public Component {
    SNIPER_COMPONENT(CityTraffic)

public:
    float speed = 8.0f;
    float length = 100.0f;
    float startOffset = 0.0f;
    float brakeDistance = 0.0f;  // 0: never brakes

    void reflect(FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

    float currentSpeed() const { return current_; }

private:
    void place();
    // Free road from the front bumper to the nearest thing it brakes for, up to the look-ahead.
    float freeRoad() const;
    float personAhead(float reach) const;
    float carAhead(float reach) const;

    glm::vec3 start_{0.0f};
    float travelled_ = 0.0f;
    float current_ = 0.0f;
    std::vector<Ref<CityTraffic>> others_;
};

}  // namespace engine
