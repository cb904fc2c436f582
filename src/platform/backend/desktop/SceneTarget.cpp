/*
 * Keeps one colour texture and one depth texture behind two framebuffers: one holds both, the
 * other only the colour, so drawing can go on while the depth is sampled. A frame calls begin,
 * which remakes the textures when the size changes, then beginReadingDepth if a pass needs the
 * depth, then present. Construction and destruction call GL, so both need a current context.
 */
#include "platform/backend/desktop/SceneTarget.h"

#include "platform/backend/desktop/GlApi.h"
#include "platform/backend/desktop/SceneShaders.h"

namespace engine {

SceneTarget::SceneTarget() : edges_(shaders::kScreenVertex, shaders::kEdgeFragment) {
    glGenVertexArrays(1, &edgesVao_);
}

SceneTarget::~SceneTarget() {
    release();
    glDeleteVertexArrays(1, &edgesVao_);
}

// GL ignores deletes of name 0, so this also works before the first create or twice in a row.
void SceneTarget::release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteFramebuffers(1, &colorFramebuffer_);
    glDeleteTextures(1, &color_);
    glDeleteTextures(1, &depth_);
    framebuffer_ = colorFramebuffer_ = color_ = depth_ = 0;
}

namespace {
unsigned screenTexture(const glm::ivec2& size, GLint format, GLenum layout, GLenum type) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format, size.x, size.y, 0, layout, type, nullptr);
    // The texture has a single level and GL's default minifying filter expects mipmaps, so without
    // this it could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}
}  // namespace

void SceneTarget::create() {
    color_ = screenTexture(size_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    depth_ = screenTexture(size_, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    glGenFramebuffers(1, &colorFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, colorFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
}

void SceneTarget::begin(const glm::ivec2& size) {
    if (size != size_) {
        release();
        size_ = size;
        create();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_.x, size_.y);
}

void SceneTarget::beginReadingDepth() { glBindFramebuffer(GL_FRAMEBUFFER, colorFramebuffer_); }

void SceneTarget::present(bool smoothEdges) {
    if (smoothEdges) {
        smoothInto();
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The blit left the read binding on framebuffer_; this points both bindings at the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneTarget::smoothInto() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size_.x, size_.y);
    // Depth testing and blending stay off afterwards, so later drawing that needs them must enable
    // them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    edges_.use();
    edges_.set("uScene", 0);
    // One pixel's step in texture coordinates: 800 by 600 gives 0.00125 by about 0.00167.
    edges_.set("uTexel", 1.0f / glm::vec2(size_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    // GL core profiles need a vertex array bound to draw, even one without attributes.
    glBindVertexArray(edgesVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
