#pragma once

#include <glm/glm.hpp>

class btCollisionWorld;

namespace engine {

struct PhysicsEntry;

// Moves a character capsule through the solid, non-dynamic world: it climbs
// steps up to a height, slides along what blocks it and settles on the ground.
class CharacterSweep {
public:
    struct Result {
        glm::vec3 position{0.0f};
        bool grounded = false;
    };

    CharacterSweep(btCollisionWorld& world, const PhysicsEntry& self) : world_(world), self_(self) {}
    Result move(const glm::vec3& from, const glm::vec3& motion, float stepOffset) const;

private:
    struct Hit {
        bool hit = false;
        float fraction = 1.0f;
        glm::vec3 normal{0.0f};
    };

    Hit cast(const glm::vec3& from, const glm::vec3& to) const;
    glm::vec3 advance(const glm::vec3& from, const glm::vec3& delta, Hit& hit) const;
    glm::vec3 slide(glm::vec3 position, glm::vec3 delta) const;
    glm::vec3 attempt(const glm::vec3& from, const glm::vec3& motion, float rise, Hit& landing) const;

    btCollisionWorld& world_;
    const PhysicsEntry& self_;
};

}  // namespace engine
