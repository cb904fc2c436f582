/*
 * Outlines meshes in two stencil passes. draw() first stamps 1 wherever an outlined mesh covers a
 * pixel, without touching colour or depth, then drawShifted() paints offset copies where the
 * stencil is still 0. All silhouettes are stamped before any copy is painted, so one object's
 * outline does not cross another outlined object. Both passes use the same two programs, which
 * keep their uniforms between draws, so uShift is set back to zero before stamping.
 */
#include "platform/backend/desktop/OutlineRenderer.h"

#include <cmath>

#include "platform/backend/desktop/GlApi.h"
#include "platform/backend/desktop/SceneShaders.h"

namespace engine {

namespace {
// Rings at most this many pixels apart leave no gap around thin parts.
constexpr float kRingStep = 2.0f;
constexpr int kDirections = 8;
}  // namespace

OutlineRenderer::OutlineRenderer()
    : plain_(shaders::outlineVertex(false).c_str(), shaders::kOutlineFragment),
      skinned_(shaders::outlineVertex(true).c_str(), shaders::kOutlineFragment) {}

void OutlineRenderer::place(const ShaderProgram& program, const Outlined& item,
                            std::span<const glm::mat4> bones) const {
    // A skinned mesh takes boneCount matrices starting at firstBone; a plain one takes the single
    // matrix there as its placement.
    if (item.skinned)
        program.set("uBones", &bones[item.firstBone], item.boneCount);
    else
        program.set("uModel", bones[item.firstBone]);
}

void OutlineRenderer::drawShifted(const Outlined& item, std::span<const glm::mat4> bones,
                                  const glm::ivec2& viewport) {
    const ShaderProgram& program = item.skinned ? skinned_ : plain_;
    program.use();
    place(program, item, bones);
    program.set("uColor", item.color);
    glBindVertexArray(item.mesh->vao);
    // Rounded up so that rings lie at most kRingStep apart: a width of 5 gives 3 rings, at about
    // 1.67, 3.33 and 5 pixels, and a width of 0 draws nothing.
    const int rings = static_cast<int>(std::ceil(item.width / kRingStep));
    // Normalised device coordinates span 2 units across the viewport, so one pixel of 800 is
    // 0.0025.
    const glm::vec2 pixel = 2.0f / glm::vec2(viewport);
    for (int ring = 1; ring <= rings; ++ring) {
        const float reach = item.width * static_cast<float>(ring) / static_cast<float>(rings);
        for (int i = 0; i < kDirections; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / kDirections;
            program.set("uShift", glm::vec2(std::cos(angle), std::sin(angle)) * reach * pixel);
            glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        }
    }
}

void OutlineRenderer::draw(std::span<const Outlined> outlined, std::span<const glm::mat4> bones,
                           const glm::mat4& viewProjection, const glm::ivec2& viewport) {
    for (const ShaderProgram* program : {&plain_, &skinned_}) {
        program->use();
        program->set("uViewProjection", viewProjection);
        program->set("uShift", glm::vec2(0.0f));
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    // The whole silhouette, hidden parts included, so no outline runs across the object itself.
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (const Outlined& item : outlined) {
        const ShaderProgram& program = item.skinned ? skinned_ : plain_;
        program.use();
        place(program, item, bones);
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // Each pixel of the ring is painted once, so a see-through colour does not stack with its copies.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    // A painted pixel goes from 0 to 1 and then fails the test; where depth hides a copy the
    // stencil is kept, so a nearer copy can still paint there.
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    for (const Outlined& item : outlined) drawShifted(item, bones, viewport);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glBindVertexArray(0);
}

}  // namespace engine
