#pragma once

#include <glm/glm.hpp>
#include <span>

#include "platform/core/Component.h"

namespace engine {

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
};

// A view into the scene. The camera looks along its object's forward (+Z).
class Camera : public Component {
    SNIPER_COMPONENT(Camera)

public:
    float fieldOfView = 60.0f;
    float nearClip = 0.1f;
    float farClip = 3000.0f;
    glm::vec4 clearColor{0.45f, 0.6f, 0.8f, 1.0f};
    int depth = 0;

    void reflect(FieldVisitor& v) override;

    // The enabled camera on an active object tagged "MainCamera", if any.
    static Camera* main(Engine& engine);
    // The camera the window shows: an enabled camera of greater depth than the
    // main camera (a replay, a cutscene) takes over while it stays enabled.
    // Cameras that draw into an image (`offscreen`) are never the one shown.
    static Camera* drawn(Engine& engine, std::span<const Camera* const> offscreen = {});
    // A ray through a viewport point (0..1 from the lower left).
    Ray viewportPointToRay(const glm::vec2& viewport, float aspect) const;
};

}  // namespace engine
