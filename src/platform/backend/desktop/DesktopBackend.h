#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AudioOutput;
class CanvasRenderer;
class Engine;
class GuiRenderer;
class ImageViews;
class InputMapper;
class RenderRehearsal;
class Renderer;
class SpriteAtlas;
class Window;

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Files to save and the unscaled second at which each is taken.
    std::vector<std::pair<std::string, double>> screenshots;
    // Told the seconds of each frame's work, the wait for the display left out.
    std::function<void(double)> frameDone;
};

// Runs the game in a window: input from the window's events, the 3D scene, the
// canvases and the immediate-mode labels drawn each frame, sound mixed to the
// audio device. Throws DisplayError when no display can be opened.
class DesktopBackend {
public:
    DesktopBackend(Engine& engine, DesktopOptions options);
    ~DesktopBackend();
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    // Frames at the display rate until the game quits or, when given, this many
    // seconds of the unscaled clock have passed.
    void run(std::optional<double> quitAfter);
    // One frame that took `seconds`: events, engine step, drawing, screenshots,
    // swap.
    void frame(float seconds);
    // Saved from the next frame drawn.
    void requestScreenshot(std::string file);
    // One message for each screenshot that could not be written.
    const std::vector<std::string>& screenshotFailures() const { return failures_; }
    // The screenshots of the options whose second has not come yet.
    const std::vector<std::pair<std::string, double>>& pendingScreenshots() const {
        return options_.screenshots;
    }

    Renderer& renderer() { return *renderer_; }
    glm::ivec2 drawableSize() const;

private:
    void draw();
    void takeScreenshots();

    Engine& engine_;
    DesktopOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<ImageViews> images_;
    std::unique_ptr<GuiRenderer> gui_;
    std::unique_ptr<SpriteAtlas> sprites_;
    std::unique_ptr<CanvasRenderer> canvases_;
    std::unique_ptr<InputMapper> input_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<RenderRehearsal> rehearsal_;
    std::vector<std::string> requested_;
    std::vector<std::string> failures_;
    unsigned frames_ = 0;  // drawn, for the heap's trims
};

}  // namespace engine
