#pragma once

#include <glm/glm.hpp>

#include "platform/backend/desktop/CanvasPointer.h"

union SDL_Event;

namespace engine {

class Engine;
class Window;

// Turns window events into the engine's input: mouse motion feeds "Mouse X" and
// "Mouse Y" (0.1 per pixel, up is positive), the left and right buttons are
// "Fire1" and "Fire2", the wheel "Mouse ScrollWheel" (0.1 per step), keys go by
// their names ("Escape", "R", "Space", ...), touches become pointers by finger
// id. Mouse and pointer positions are pixels from the lower left. Presses also
// reach the canvas controls; closing the window quits; F11 toggles fullscreen.
class InputMapper {
public:
    static constexpr float kAxisPerPixel = 0.1f;
    static constexpr float kAxisPerWheelStep = 0.1f;

    InputMapper(Engine& engine, Window& window);

    // Drains the pending window events.
    void poll();
    void handle(const SDL_Event& event);

private:
    glm::vec2 pixels(float x, float y) const;
    glm::vec2 fromLowerLeft(const glm::vec2& topLeft) const;
    void mouseButton(const SDL_Event& event, bool down);
    void touch(const SDL_Event& event);
    void key(const SDL_Event& event, bool down);

    Engine& engine_;
    Window& window_;
    CanvasPointer canvas_;
};

}  // namespace engine
