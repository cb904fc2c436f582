#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/core/SceneLoader.h"

namespace engine {

class Prefab;

// A shot of the shooting kit: a ray from pointShoot along direction carrying its damage and push.
struct Bullet {
    int Damage = 0;
    int HitForce = 0;
    glm::vec3 pointShoot{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float range = 3000.0f;
    // What the struck receiver shows when it has no hit effect of its own.
    std::shared_ptr<const Prefab> hitEffect;

    glm::vec3 forward() const { return direction; }
};

}  // namespace engine
