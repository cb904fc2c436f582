#pragma once

#include <glm/glm.hpp>
#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Engine;
class Window;

// Turns window events into device events for the engine's input router
// (window pixels from the top left, relative mouse counts, wheel notches, keys
// by their names such as "Escape", "R", "Left Alt", touches by finger id), and
// keeps the window's cursor captured exactly while the router aims with the
// mouse. Game controllers are opened as they are plugged in (those present at
// the start included) and closed when pulled out; their buttons, sticks and
// triggers go to the router by the controller's button names. Closing the
// window quits; F11 toggles fullscreen.
class InputMapper {
public:
    InputMapper(Engine& engine, Window& window);
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // Drains the pending window events, then applies the router's capture.
    void poll();
    void handle(const SDL_Event& event);

private:
    glm::vec2 pixels(float x, float y) const;
    void mouseButton(const SDL_Event& event, bool down);
    void touch(const SDL_Event& event);
    void key(const SDL_Event& event, bool down);
    void window(const SDL_Event& event);
    void controllerAdded(int deviceIndex);
    void controllerRemoved(int instance);
    void controllerAxis(const SDL_Event& event);
    void controllerButton(const SDL_Event& event, bool down);
    void applyCapture();

    Engine& engine_;
    Window& window_;
    bool captured_ = false;
    bool controllers_ = false;
    std::map<int, _SDL_GameController*> open_;
    glm::vec2 rightStick_{0.0f};
};

}  // namespace engine
