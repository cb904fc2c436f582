#pragma once

#include <glm/glm.hpp>

#include "platform/backend/desktop/ShaderProgram.h"

namespace engine {

// An off-screen colour and depth (with stencil) target the 3D scene is drawn into, then
// presented in the window. Passes that read the scene's depth draw into the
// colour alone, so the depth texture is never read and written at once. It can
// smooth edges as it presents: a pass that blends each pixel on a sharp step in
// brightness with its neighbours across the step, far cheaper than
// multisampling on a software rasteriser.
class SceneTarget {
public:
    SceneTarget();
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds the target for drawing, remade when the size changed.
    void begin(const glm::ivec2& size);
    // Binds the colour alone, so that depthTexture() can be read; depth tests
    // pass from here on until the next begin.
    void beginReadingDepth();
    unsigned depthTexture() const { return depth_; }
    // Copies the colour into the window's framebuffer and leaves that bound.
    void present(bool smoothEdges);

private:
    void create();
    void release();
    void smoothInto();

    ShaderProgram edges_;
    unsigned edgesVao_ = 0;

    glm::ivec2 size_{0};
    unsigned framebuffer_ = 0;
    unsigned colorFramebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
};

}  // namespace engine
