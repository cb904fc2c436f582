/*
 * Adds the two camera components to the registry, so the engine knows both types.
 */
#include "camera/CameraComponents.h"

#include "camera/CamraRotation.h"
#include "camera/SmoothCameraAdvanced.h"
#include "platform/core/ComponentRegistry.h"

void registerCameraComponents(engine::ComponentRegistry& registry) {
    registry.add<CamraRotation>();
    registry.add<SmoothCameraAdvanced>();
}
