/*
 * Reads the pointer's horizontal axis on each held frame and turns the object by it.
 */
#include "menus/RotateCharacter.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/TouchInput.h"

namespace {
constexpr float kDegreesPerUnit = 5.0f;
}

void RotateCharacter::onUpdate() {
    const engine::TouchInput& input = engine().service<engine::TouchInput>();
    if (input.primaryDown()) {
        f_difX = 0.0f;
        return;
    }
    if (!input.primaryHeld()) return;
    const float axis = input.GetAxis("Mouse X");
    // An infinite value would spoil localRotation, and each later turn builds on that.
    if (!std::isfinite(axis)) return;
    f_difX = std::fabs(f_lastX - axis);
    float degrees = 0.0f;
    if (f_lastX < axis) degrees = -kDegreesPerUnit * f_difX;
    if (f_lastX > axis) degrees = kDegreesPerUnit * f_difX;
    // Stored negated, so the difference above is a sum: 0.2 then 0.3 gives 0.5 and a turn of -2.5
    // degrees.
    f_lastX = -axis;
    engine::Transform& placed = transform();
    placed.localRotation = placed.localRotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}
