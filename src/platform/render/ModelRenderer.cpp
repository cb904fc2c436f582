/*
 * Stores a generated mesh with its bounds and gathers the world matrices that place it.
 */
#include "platform/render/ModelRenderer.h"

#include "platform/core/GameObject.h"

namespace engine {

void ModelRenderer::reflect(FieldVisitor&) {}

void ModelRenderer::setMesh(MeshData data) {
    // Measured first, because the move below gives the vertices away.
    boundsCentre = data.centre();
    boundsRadius = data.radiusAbout(boundsCentre);
    mesh = std::make_shared<const MeshData>(std::move(data));
}

void ModelRenderer::boneMatrices(std::vector<glm::mat4>& out) const {
    out.clear();
    const glm::mat4 own = transform().worldMatrix();
    if (bones.empty()) {
        // One matrix is still needed, as vertices default to bone 0.
        out.push_back(own);
        return;
    }
    for (const Ref<GameObject>& bone : bones) out.push_back(bone ? bone->transform().worldMatrix() : own);
}

}  // namespace engine
