#pragma once

#include <glm/glm.hpp>

namespace engine {

// The sun's depth map: a square depth texture drawn from the light with an
// orthographic projection fitted around the part of the view that gets shadows.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes the map `size` texels square (0 frees it) and binds it for drawing.
    void begin(int size);
    unsigned texture() const { return texture_; }
    int size() const { return size_; }

    // Light-space matrix whose unit cube holds every corner of the view volume
    // `inverseViewProjection` spans, stretched toward the light by `casterReach`
    // metres so that casters outside the view still throw shadows into it. The
    // bounds snap to whole texels so that moving the camera does not shimmer.
    static glm::mat4 fit(const glm::mat4& inverseViewProjection, const glm::vec3& lightDirection, int size,
                         float casterReach);
    // World metres one texel of the map covers under `lightMatrix`.
    static float texelMetres(const glm::mat4& lightMatrix, int size);

private:
    void release();

    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    int size_ = 0;
};

}  // namespace engine
