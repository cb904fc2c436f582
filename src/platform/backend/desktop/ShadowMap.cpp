/*
 * Keeps a depth texture that begin makes, reuses and clears, while fit and texelMetres work from
 * their arguments alone and touch no GL state. Give fit the same size as begin, since its bounds
 * snap to that map's texels.
 */
#include "platform/backend/desktop/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/desktop/GlApi.h"

namespace engine {

ShadowMap::~ShadowMap() { release(); }

void ShadowMap::release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    size_ = 0;
}

void ShadowMap::begin(int size) {
    if (size != size_) {
        release();
        // release has zeroed size_, so a later positive size builds the map anew.
        if (size <= 0) return;
        size_ = size;
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Sixteen bits keep centimetres over the light's depth range at half the
        // memory of 24 (which the rasteriser stores in 32).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling now yields a comparison, 1 where the reference depth is no farther than the
        // stored one, instead of the depth itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
        // There is no colour attachment to draw to or read from.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

glm::mat4 ShadowMap::fit(const glm::mat4& inverseViewProjection, const glm::vec3& lightDirection, int size,
                         float casterReach) {
    const glm::vec3 forward = glm::normalize(lightDirection);
    // lookAt needs an up vector not parallel to the view, so a nearly vertical light switches to
    // z.
    const glm::vec3 up = std::abs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), forward, up);
    glm::vec3 low(1e30f), high(-1e30f);
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks one axis's side: 5 gives (1, -1, 1).
        const glm::vec4 ndc((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                            (corner & 4) ? 1.0f : -1.0f, 1.0f);
        const glm::vec4 world = inverseViewProjection * ndc;
        const glm::vec3 inLight = glm::vec3(lightView * (world / world.w));
        low = glm::min(low, inLight);
        high = glm::max(high, inLight);
    }
    const float texel = std::max(high.x - low.x, high.y - low.y) / static_cast<float>(size);
    if (texel > 0.0f) {
        // Bounds only move outward, so the corners stay inside: 1.2 to 9.2 with texel 0.5 becomes
        // 1.0 to 9.5.
        low = glm::vec3(glm::floor(glm::vec2(low) / texel) * texel, low.z);
        high = glm::vec3(glm::ceil(glm::vec2(high) / texel) * texel, high.z);
    }
    // The light looks down negative z, hence the swapped signs: z from -30 to -10 with a reach of
    // 50 gives near -40, far 30.
    return glm::ortho(low.x, high.x, low.y, high.y, -high.z - casterReach, -low.z) * lightView;
}

float ShadowMap::texelMetres(const glm::mat4& lightMatrix, int size) {
    const glm::mat4 rows = glm::transpose(lightMatrix);
    // A row's length is 2 over the box's width, so the smaller is the coarser axis: 40 by 20
    // metres gives 0.05, and 1000 texels make 0.04 metres each.
    const float scale = std::min(glm::length(glm::vec3(rows[0])), glm::length(glm::vec3(rows[1])));
    return 2.0f / (scale * static_cast<float>(std::max(size, 1)));
}

}  // namespace engine
