#pragma once

#include <glm/glm.hpp>

union SDL_Event;

namespace engine {

class Engine;
class Window;

// Turns window events into device events for the engine's input router
// (window pixels from the top left, relative mouse counts, wheel notches, keys
// by their names such as "Escape", "R", "Left Alt", touches by finger id), and
// keeps the window's cursor captured exactly while the router aims with the
// mouse. Closing the window quits; F11 toggles fullscreen.
class InputMapper {
public:
    InputMapper(Engine& engine, Window& window);

    // Drains the pending window events, then applies the router's capture.
    void poll();
    void handle(const SDL_Event& event);

private:
    glm::vec2 pixels(float x, float y) const;
    void mouseButton(const SDL_Event& event, bool down);
    void touch(const SDL_Event& event);
    void key(const SDL_Event& event, bool down);
    void window(const SDL_Event& event);
    void applyCapture();

    Engine& engine_;
    Window& window_;
    bool captured_ = false;
};

}  // namespace engine
