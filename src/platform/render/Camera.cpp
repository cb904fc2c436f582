/*
 * Checks a camera's settings, chooses the camera to show and turns viewport points into world
 * rays. `drawn` starts from the choice of `main` and lets deeper cameras replace it.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace engine {

void Camera::reflect(FieldVisitor& v) {
    field(v, "fieldOfView", fieldOfView, kFieldOfView);
    field(v, "nearClip", nearClip, kExtent);
    field(v, "farClip", farClip, kExtent);
    if (farClip <= nearClip) v.refuse("farClip", "must be greater than nearClip");
    field(v, "clearColor", clearColor, kUnit);
    field(v, "depth", depth);
}

Camera* Camera::main(Engine& engine) {
    for (GameObject* object : engine.findAllWithTag("MainCamera"))
        if (Camera* camera = object->getComponent<Camera>(); camera && camera->isActiveAndEnabled())
            return camera;
    return nullptr;
}

Camera* Camera::drawn(Engine& engine, std::span<const Camera* const> offscreen) {
    auto onScreen = [offscreen](const Camera* camera) {
        return std::find(offscreen.begin(), offscreen.end(), camera) == offscreen.end();
    };
    Camera* shown = main(engine);
    // An offscreen main camera is dropped entirely, so its depth does not hold back the others.
    if (shown && !onScreen(shown)) shown = nullptr;
    // The comparison is strict, so at equal depth the main camera, or else the one found earlier,
    // stays.
    for (Camera* camera : engine.findObjectsOfType<Camera>())
        if (camera->enabled() && onScreen(camera) && (!shown || camera->depth > shown->depth)) shown = camera;
    return shown;
}

Ray Camera::viewportPointToRay(const glm::vec2& viewport, float aspect) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // `fieldOfView` is the vertical angle, as aspect widens x alone: at 60 degrees and aspect 2
    // the top edge lies at 0.577 and the right edge at 1.155.
    const float x = (viewport.x * 2.0f - 1.0f) * tanHalf * aspect;
    const float y = (viewport.y * 2.0f - 1.0f) * tanHalf;
    const Transform& t = transform();
    const glm::vec3 direction = glm::normalize(t.forward() + t.right() * x + t.up() * y);
    return Ray{t.position(), direction};
}

}  // namespace engine
