#pragma once

#include <glm/glm.hpp>

#include "platform/backend/desktop/ShaderProgram.h"

namespace engine {

// An off-screen, optionally multisampled colour and depth buffer the 3D scene
// is drawn into, then resolved into the window. It can also copy its depth into
// a plain texture for passes that read the scene's depth. Without multisamples
// it can smooth edges as it presents: a pass that blends each pixel on
// a sharp step in brightness with its neighbours across the step, far cheaper
// than multisampling on a software rasteriser.
class SceneTarget {
public:
    SceneTarget();
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds the target for drawing, remade when the size or sample count changed.
    void begin(const glm::ivec2& size, int samples);
    // Resolves the depth into depthTexture() and binds the target again.
    void resolveDepth();
    unsigned depthTexture() const { return depthTexture_; }
    // Resolves the colour into the window's framebuffer and leaves that bound;
    // `smoothEdges` asks for the edge pass, which needs a target without
    // multisamples.
    void present(bool smoothEdges);

private:
    void create();
    void release();
    void smoothInto();

    ShaderProgram edges_;
    unsigned edgesVao_ = 0;

    glm::ivec2 size_{0};
    int samples_ = -1;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    unsigned depthFramebuffer_ = 0;
    unsigned depthTexture_ = 0;
};

}  // namespace engine
