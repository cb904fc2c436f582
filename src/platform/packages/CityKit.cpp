/*
 * Turns part lists into scene objects and navigation boxes. place() sends a part down up to two
 * paths: a child object for a collider or see-through surface, and a merged mesh per texture for
 * opaque surfaces. addSolidShapes() repeats the collider path as plain geometry, so both must
 * treat solid parts alike.
 */
#include "platform/packages/CityKit.h"

#include <glm/gtc/quaternion.hpp>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"

namespace engine {

namespace {

// Used for child objects and navigation boxes alike, so both turn a part the same way.
glm::quat turn(const CityPart& part) { return glm::quat(glm::radians(part.rotation)); }

GameObject& child(GameObject& parent, const CityPart& part) {
    GameObject& piece = parent.engine().createObject(part.name, &parent);
    Transform& placement = piece.transform();
    placement.localPosition = part.position;
    placement.localRotation = turn(part);
    placement.localScale = part.scale;
    return piece;
}

// See-through parts are drawn after the rest, furthest first, so they keep objects of their own.
void seeThrough(GameObject& piece, const CityPart& part) {
    auto* renderer = piece.addComponent<MeshRenderer>();
    renderer->mesh = part.mesh;
    renderer->color = part.color;
    renderer->texture = part.texture;
    renderer->tiling = part.tiling;
}

}  // namespace

void CityKit::place(GameObject& parent, const std::vector<CityPart>& parts) {
    std::map<std::string, MeshData> surfaces;  // by texture: one draw each
    for (const CityPart& part : parts) {
        const bool drawn = part.mesh != "none", opaque = part.color.a >= 1.0f;
        // An opaque solid part takes both paths: its child holds only the collider, while its
        // surface joins the merged mesh below.
        if (part.solid || (drawn && !opaque)) {
            GameObject& piece = child(parent, part);
            // The unscaled size, because the child's scale already stretches it: a cylinder gets 1
            // by 2 by 1.
            if (part.solid) piece.addComponent<BoxCollider>()->size = part.unitBounds();
            if (drawn && !opaque) seeThrough(piece, part);
        }
        if (!drawn || !opaque) continue;
        // Placement, colour and tiling go in with each part, so only a different texture calls for
        // another model.
        surfaces[part.texture].append(MeshData::primitive(part.mesh),
                                      MeshData::placement(part.position, part.rotation, part.scale),
                                      part.color, 0, part.tiling);
    }
    for (auto& [texture, mesh] : surfaces) {
        auto* renderer = parent.addComponent<ModelRenderer>();
        renderer->texture = texture;
        renderer->setMesh(std::move(mesh));
    }
}

void CityKit::addSolidShapes(const GameObject& parent, const std::vector<CityPart>& parts,
                             NavGeometry& geometry) {
    const glm::mat4 toWorld = parent.transform().worldMatrix();
    for (const CityPart& part : parts) {
        if (!part.solid) continue;
        // Composed as a child's transform composes its world matrix.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), part.position);
        local *= glm::mat4_cast(turn(part));
        local = glm::scale(local, part.scale);
        // Half the unscaled box, since `local` already carries the scale.
        const glm::vec3 half = part.unitBounds() * 0.5f;
        geometry.addBox(toWorld * local, -half, half);
    }
}

}  // namespace engine
