#include "platform/packages/CityKit.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

void CityKit::place(GameObject& parent, const std::vector<CityPart>& parts) {
    for (const CityPart& part : parts) {
        GameObject& piece = parent.engine().createObject(part.name, &parent);
        Transform& placement = piece.transform();
        placement.localPosition = part.position;
        placement.localRotation = glm::quat(glm::radians(part.rotation));
        placement.localScale = part.scale;
        if (part.solid) piece.addComponent<BoxCollider>()->size = part.unitBounds();
        if (part.mesh == "none") continue;
        auto* renderer = piece.addComponent<MeshRenderer>();
        renderer->mesh = part.mesh;
        renderer->color = part.color;
        renderer->texture = part.texture;
        renderer->tiling = part.tiling;
    }
}

}  // namespace engine
