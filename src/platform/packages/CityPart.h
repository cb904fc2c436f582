#pragma once

#include <glm/glm.hpp>
#include <string>
#include <utility>

namespace engine {

// One primitive of a generated city piece, placed in the generating object's space.
struct CityPart {
    // A plain untextured part; other fields keep their defaults.
    static CityPart plain(std::string name, std::string mesh, glm::vec3 position, glm::vec3 scale,
                          glm::vec4 color) {
        CityPart part;
        part.name = std::move(name);
        part.mesh = std::move(mesh);
        part.position = position;
        part.scale = scale;
        part.color = color;
        return part;
    }

    std::string name;
    std::string mesh = "box";  // "none": not drawn, only collides
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec4 color{1.0f};
    std::string texture = "none";
    float tiling = 1.0f;
    bool solid = false;  // stops bullets and walkers: gets a box collider around its mesh

    // Lowest and highest y the part covers when it is not turned.
    float bottom() const { return position.y - scale.y * heightShare(); }
    float top() const { return position.y + scale.y * heightShare(); }
    // The box around the unscaled mesh, which the part's scale stretches.
    glm::vec3 unitBounds() const { return {1.0f, 2.0f * heightShare(), 1.0f}; }

private:
    // Cylinders and capsules are 2 units tall, the other primitives 1.
    float heightShare() const { return mesh == "cylinder" || mesh == "capsule" ? 1.0f : 0.5f; }
};

}  // namespace engine
