#pragma once

#include <glm/glm.hpp>

namespace engine {

// A shot of the shooting kit: a ray from pointShoot along direction carrying its damage and push.
struct Bullet {
    int Damage = 0;
    int HitForce = 0;
    glm::vec3 pointShoot{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float range = 3000.0f;

    glm::vec3 forward() const { return direction; }
};

}  // namespace engine
