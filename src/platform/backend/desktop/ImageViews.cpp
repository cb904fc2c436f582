/*
 * Renders the cameras of visible RawImages into offscreen framebuffers whose colour textures the
 * canvases can then show. draw runs before the main scene, which is given cameras(), and before
 * the canvases, which need the finished textures. Views are keyed by image address and kept
 * between frames, rebuilt when the pixel size changes and freed after a draw that did not use
 * them.
 */
#include "platform/backend/desktop/ImageViews.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/desktop/GlApi.h"
#include "platform/backend/desktop/Renderer.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gui.h"
#include "platform/ui/RawImage.h"

namespace engine {

namespace {
// Bounds a view's memory: at 4 bytes of colour and 4 of depth and stencil a pixel, the largest
// takes 128 MiB.
constexpr int kLargestSide = 4096;

// Rounds to the nearest pixel, so 199.6 becomes 200; a negative side becomes 0, which draw skips.
glm::ivec2 pixelsOf(const CanvasRect& rect) {
    return {std::clamp(static_cast<int>(std::lround(rect.width)), 0, kLargestSide),
            std::clamp(static_cast<int>(std::lround(rect.height)), 0, kLargestSide)};
}
}  // namespace

// Deletes GL objects, so the context must outlive this.
ImageViews::~ImageViews() {
    for (auto& [image, view] : views_) release(view);
}

// Expects a view holding no GL names, as those would be overwritten and leak. Leaves the default
// framebuffer bound.
void ImageViews::create(View& view, const glm::ivec2& size) {
    view.size = size;
    glGenTextures(1, &view.color);
    glBindTexture(GL_TEXTURE_2D, view.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has no mipmaps, and the default minifying filter would make it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &view.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, view.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &view.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, view.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, view.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// GL ignores the name 0 on deletion, so a view without buffers can pass through here.
void ImageViews::release(View& view) {
    glDeleteFramebuffers(1, &view.framebuffer);
    glDeleteRenderbuffers(1, &view.depth);
    glDeleteTextures(1, &view.color);
    view = View{};
}

void ImageViews::draw(Engine& engine, Renderer& renderer, const glm::vec2& screen) {
    cameras_.clear();
    for (auto& [image, view] : views_) view.drawn = false;
    const bool canvasesShown = !engine.service<engine::Gui>().overlayHidden();
    // A hidden image's camera still belongs to it, and never takes over the screen meanwhile.
    for (const RawImage* image : engine.findObjectsOfType<RawImage>(true)) {
        const Camera* camera = image->camera.get();
        if (!camera) continue;
        cameras_.push_back(camera);
        if (!canvasesShown || !image->isActiveAndEnabled() || !camera->isActiveAndEnabled()) continue;
        if (CanvasGroup::alphaOf(image->gameObject()) <= 0.0f) continue;
        // A missing rect counts as size 0 and is skipped like an empty one.
        const std::optional<CanvasRect> rect = Canvas::drawnRect(engine, image->gameObject(), screen);
        const glm::ivec2 size = rect ? pixelsOf(*rect) : glm::ivec2(0);
        if (size.x <= 0 || size.y <= 0) continue;
        View& view = views_[image];
        // An image that moves without changing its rounded size keeps its buffers.
        if (view.size != size) {
            release(view);
            create(view, size);
        }
        renderer.drawInto(engine, *camera, size, view.framebuffer);
        view.drawn = true;
    }
    // Also clears views of destroyed images, since the address serves as a key and is not
    // followed. An image hidden for one frame gets new buffers when shown again.
    for (auto it = views_.begin(); it != views_.end();) {
        if (it->second.drawn) {
            ++it;
            continue;
        }
        release(it->second);
        it = views_.erase(it);
    }
}

// Gives 0 when the image had no view drawn in the last draw.
unsigned ImageViews::texture(const RawImage& image) const {
    const auto found = views_.find(&image);
    return found == views_.end() ? 0 : found->second.color;
}

}  // namespace engine
