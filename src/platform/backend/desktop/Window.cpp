/*
 * Opens an SDL window with an OpenGL 3.3 core context and owns both until it is destroyed. The
 * constructor brings up SDL's video subsystem first, then sets the context attributes, then makes
 * the window and the context. When the window or the context cannot be made, it undoes the earlier
 * stages and throws a DisplayError. The other methods act on the finished window, and fullscreen_
 * holds the mode last asked for.
 */
#include "platform/backend/desktop/Window.h"

#include <SDL.h>

#include <cstring>

namespace engine {

namespace {
DisplayError noDisplay(const std::string& what) {
    return DisplayError("no display (" + what +
                        "): run with --headless, or under Xvfb: "
                        "xvfb-run -s \"-screen 0 1280x720x24\" build/sniper");
}
// SDL falls back to drivers that show nothing; a player must see a window, so
// they count only when asked for by name in SDL_VIDEODRIVER.
bool invisible() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool hidden =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER=dummy and the dummy driver running, the names match and the driver is
    // accepted.
    return hidden && !(requested && std::strcmp(requested, driver) == 0);
}
// A busy X server now and then refuses a connection for a moment; retry briefly.
void openVideo() {
    constexpr int kAttempts = 5;
    // The loop ends only by return or throw: the fifth failure throws, so at most four waits of
    // 100 ms pass.
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (attempt == kAttempts) throw noDisplay(SDL_GetError());
        } else if (!invisible()) {
            return;
        } else {
            // The subsystem is closed again so that the next attempt chooses a driver afresh.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            if (attempt == kAttempts) throw noDisplay("only an invisible video driver is available");
        }
        SDL_Delay(100);
    }
}
}  // namespace

Window::Window(int width, int height, bool fullscreen, const std::string& title) : fullscreen_(fullscreen) {
    openVideo();
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The highlight marks the objects it outlines there.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        // The message is copied before the cleanup, because later SDL calls may overwrite it.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw noDisplay(error);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError("cannot make an OpenGL 3.3 core context: " + error);
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1);
}

Window::~Window() {
    // Torn down in reverse order of creation: the context needs its window, and the window needs
    // the video subsystem.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    // On a high-DPI display this can be larger than the size the window was created with.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::setMode(bool fullscreen, int width, int height) {
    fullscreen_ = fullscreen;
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Width and height are ignored in fullscreen, which takes the desktop's size.
    if (fullscreen) return;
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL reports a rate of 0 when the display does not specify one.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

}  // namespace engine
