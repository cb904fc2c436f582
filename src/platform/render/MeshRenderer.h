#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace engine {

// Draws one generated primitive with its object's world placement. Unit sizes:
// "box" 1x1x1, "sphere" 1 across, "capsule" and "cylinder" 1 across and 2 tall
// along Y, "plane" 10x10 on XZ facing +Y; all centred on the object.
// Textures: "none", "bricks", "windows", "asphalt", "grass", repeated `tiling` times per face.
class MeshRenderer : public Component {
    SNIPER_COMPONENT(MeshRenderer)

public:
    std::string mesh = "box";
    glm::vec4 color{1.0f};
    std::string texture = "none";
    float tiling = 1.0f;

    void reflect(FieldVisitor& v) override;
};

}  // namespace engine
