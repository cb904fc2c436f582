#pragma once

#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Engine;
class RawImage;
class Renderer;

// The views of cameras that canvas images show: each image on screen with a camera gets a texture of its
// own pixel size with a depth buffer, drawn from that camera every frame before the screen's view. An image
// off screen costs nothing, and a texture no image drew into this frame is given back, so leaving a scene
// leaks none.
class ImageViews {
public:
    ImageViews() = default;
    ~ImageViews();
    ImageViews(const ImageViews&) = delete;
    ImageViews& operator=(const ImageViews&) = delete;

    // Draws the views of this frame's images on a screen of `screen` pixels.
    void draw(Engine& engine, Renderer& renderer, const glm::vec2& screen);
    // The texture the image shows this frame; 0 when it shows nothing.
    unsigned texture(const RawImage& image) const;
    // The cameras images name, shown or not, which the screen's own view leaves out.
    const std::vector<const Camera*>& cameras() const { return cameras_; }

private:
    struct View {
        glm::ivec2 size{0};
        unsigned framebuffer = 0, color = 0, depth = 0;
        bool drawn = false;
    };

    static void create(View& view, const glm::ivec2& size);
    static void release(View& view);

    std::unordered_map<const RawImage*, View> views_;
    std::vector<const Camera*> cameras_;
};

}  // namespace engine
