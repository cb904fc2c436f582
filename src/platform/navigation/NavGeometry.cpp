/*
 * Flattens the scene's object tree into one list of triangles. collectStaticGeometry walks down
 * from each root through collect, which hands each child the news that something above it moves; a
 * collider that counts goes through addCollider to addBox, which appends to the shared vertex and
 * index lists. NavMeshCache::key hashes those lists in order, so changing the order of the walk
 * gives an unchanged level another key.
 */
#include "platform/navigation/NavGeometry.h"

#include <array>

#include "Recast.h"
#include "platform/core/Engine.h"
#include "platform/navigation/CreatedShapes.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

// Corner i of a box has bit 0 for x, bit 1 for y, bit 2 for z at the maximum.
constexpr std::array<std::array<int, 4>, 6> kFaces{{
    {0, 2, 6, 4},
    {1, 3, 7, 5},
    {0, 1, 5, 4},
    {2, 3, 7, 6},
    {0, 1, 3, 2},
    {4, 5, 7, 6},
}};

// A box collider keeps its rotation, because its local box goes through the world matrix. Other
// kinds are replaced by the box their bounds() reports, taken as world space already, hence the
// identity matrix.
void addCollider(NavGeometry& geometry, const Collider& collider) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const glm::vec3 half = box->size * 0.5f;
        geometry.addBox(collider.transform().worldMatrix(), box->center - half, box->center + half);
        return;
    }
    glm::vec3 min;
    glm::vec3 max;
    collider.bounds(min, max);
    geometry.addBox(glm::mat4(1.0f), min, max);
}

bool movesItself(const GameObject& object) {
    return object.getComponent<Rigidbody>() || object.getComponent<CharacterController>() ||
           object.getComponent<NavMeshAgent>();
}

bool counts(const Component& component) { return component.enabled() && !component.destroyed(); }

// Held objects count as they will be once released: only their own switches and their parents' matter,
// and the children their created hooks will place are named by those components, after the authored ones.
void collect(NavGeometry& geometry, const GameObject& object, bool moved) {
    if (object.destroyed() || !object.activeSelf()) return;
    // Once set, the flag holds for the whole subtree, so a plain collider below a Rigidbody adds
    // nothing.
    moved = moved || movesItself(object);
    if (!moved)
        for (const auto& component : object.components())
            if (const auto* collider = dynamic_cast<const Collider*>(component.get());
                collider && counts(*collider) && !collider->isTrigger)
                addCollider(geometry, *collider);
    for (const GameObject* child : object.children()) collect(geometry, *child, moved);
    // An object already active in the hierarchy is taken to have its created children in place,
    // where the loop above visited them; naming their shapes too would add them twice.
    if (moved || object.activeInHierarchy()) return;
    for (const auto& component : object.components())
        if (const auto* shapes = dynamic_cast<const CreatedShapes*>(component.get());
            shapes && counts(*component))
            shapes->addCreatedShapes(geometry);
}

}  // namespace

void NavGeometry::addBox(const glm::mat4& toWorld, const glm::vec3& localMin, const glm::vec3& localMax) {
    // Read before the corners are appended, since the face indices 0 to 7 count from this box's
    // first vertex; a second box starts at 8.
    const int first = vertexCount();
    glm::vec3 centre(0.0f);
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local((i & 1) ? localMax.x : localMin.x, (i & 2) ? localMax.y : localMin.y,
                              (i & 4) ? localMax.z : localMin.z);
        corners[i] = glm::vec3(toWorld * glm::vec4(local, 1.0f));
        centre += corners[i] * 0.125f;
        vertices.insert(vertices.end(), {corners[i].x, corners[i].y, corners[i].z});
    }
    // Recast reads the walkable side from the winding, so every face is turned to point outwards.
    for (const auto& face : kFaces) {
        const glm::vec3 faceCentre =
            (corners[face[0]] + corners[face[1]] + corners[face[2]] + corners[face[3]]) * 0.25f;
        const glm::vec3 normal =
            glm::cross(corners[face[1]] - corners[face[0]], corners[face[2]] - corners[face[0]]);
        // Tested after the transform, because a mirroring matrix flips the winding. On a unit box,
        // face {0, 2, 6, 4} at minimum x yields a normal towards +x, which is inwards, so it is
        // walked as 0, 4, 6, 2.
        const bool outwards = glm::dot(normal, faceCentre - centre) >= 0.0f;
        const int b = outwards ? face[1] : face[3];
        const int d = outwards ? face[3] : face[1];
        triangles.insert(triangles.end(), {first + face[0], first + b, first + face[2]});
        triangles.insert(triangles.end(), {first + face[0], first + face[2], first + d});
    }
}

void NavGeometry::bounds(float* min, float* max) const {
    // rcCalcBounds starts from the first vertex, so there must be at least one; buildNavMesh tests
    // empty() before it calls this.
    rcCalcBounds(vertices.data(), vertexCount(), min, max);
}

NavGeometry collectStaticGeometry(const std::vector<GameObject*>& roots) {
    NavGeometry geometry;
    for (const GameObject* root : roots) collect(geometry, *root, false);
    return geometry;
}

NavGeometry collectStaticGeometry(const Engine& engine) {
    std::vector<GameObject*> roots = engine.roots();
    // Drops roots that are not active in the hierarchy right now; the other overload takes
    // whatever roots it is given and looks only at their own switches.
    std::erase_if(roots, [](const GameObject* root) { return !root->activeInHierarchy(); });
    return collectStaticGeometry(roots);
}

}  // namespace engine
