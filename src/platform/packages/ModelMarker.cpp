/*
 * Measures how tall a model stands in the world by running the vertices of its enabled renderers
 * through their matrices and keeping the lowest and highest y. Plain meshes go through one world
 * matrix, skinned models through their bone matrices, and both widen the same span.
 */
#include "platform/packages/ModelMarker.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"

namespace engine {

namespace {
// The lowest and highest world y the vertices of a mesh reach, each placed by the matrix its bone names.
void spanOf(const MeshData& mesh, const std::vector<glm::mat4>& placements, glm::vec2& span) {
    for (const MeshVertex& vertex : mesh.vertices) {
        // The clamp lets a plain mesh pass a single matrix: whatever bone a vertex names, index 0
        // is used.
        const std::size_t bone = std::min(static_cast<std::size_t>(vertex.bone), placements.size() - 1);
        const float y = (placements[bone] * glm::vec4(vertex.position, 1.0f)).y;
        span = {std::min(span.x, y), std::max(span.y, y)};
    }
}
}  // namespace

float ModelMarker::height() const {
    GameObject& root = model ? *model : gameObject();
    // The span starts inverted, so the first vertex sets both ends; if none is met it stays
    // inverted and the height is 0.
    glm::vec2 span{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    std::vector<glm::mat4> placements;
    for (MeshRenderer* renderer : root.getComponentsInChildren<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        placements.assign(1, renderer->transform().worldMatrix());
        spanOf(MeshData::primitive(renderer->mesh), placements, span);
    }
    for (ModelRenderer* renderer : root.getComponentsInChildren<ModelRenderer>()) {
        if (!renderer->enabled() || !renderer->mesh) continue;
        renderer->boneMatrices(placements);
        spanOf(*renderer->mesh, placements, span);
    }
    return span.y > span.x ? span.y - span.x : 0.0f;
}

void ModelMarker::reflect(FieldVisitor& v) { field(v, "model", model, Need::Optional); }

}  // namespace engine
