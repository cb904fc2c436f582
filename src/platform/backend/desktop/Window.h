#pragma once

#include <glm/glm.hpp>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace engine {

// No display could be opened; the message tells how to run without one.
class DisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game window with its OpenGL 3.3 core context (resizable, vsync).
class Window {
public:
    Window(int width, int height, bool fullscreen, const std::string& title);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    void* context() const { return context_; }
    // Drawable size in pixels.
    glm::ivec2 size() const;
    void toggleFullscreen();
    // Fullscreen at the desktop's size, or a window of that size in the middle of the display.
    void setMode(bool fullscreen, int width, int height);
    void swap();
    // Frames per second of the display, or 60 when unknown.
    int refreshRate() const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace engine
