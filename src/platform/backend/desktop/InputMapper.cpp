/*
 * Translates SDL events into calls on the engine's input router. Each poll drains the event queue
 * through handle, which passes buttons, touches, keys and window changes to a helper of their own.
 * Positions are converted to drawable pixels on the way. The router decides whether the mouse is
 * captured, and applyCapture brings SDL's relative mode into line with it.
 */
#include "platform/backend/desktop/InputMapper.h"

#include <SDL.h>

#include "platform/backend/desktop/Window.h"
#include "platform/core/Engine.h"
#include "platform/ui/InputRouter.h"

namespace engine {

InputMapper::InputMapper(Engine& engine, Window& window) : engine_(engine), window_(window) {
    // Touches are handled as touches; synthesised mouse copies would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse also stays off, so a mouse press does not arrive a second time as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void InputMapper::poll() {
    // The router's wish may have changed since the last poll, so it is applied before new motion
    // is read.
    applyCapture();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    applyCapture();
}

// Alt or a lost focus can free the cursor halfway through the events.
void InputMapper::applyCapture() {
    const bool wanted = engine_.service<engine::InputRouter>().captured();
    // captured_ holds the last state applied, so SDL is called only on a change.
    if (wanted == captured_) return;
    captured_ = wanted;
    SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
}

// SDL reports mouse positions in window units, which are fewer than pixels on a high-density
// display: with a window 800 wide and 1600 drawable, x 100 becomes 200. A zero window size leaves
// the value unscaled and avoids a division by zero.
glm::vec2 InputMapper::pixels(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.handle(), &w, &h);
    const glm::vec2 drawable(window_.size());
    return {w > 0 ? x * drawable.x / static_cast<float>(w) : x,
            h > 0 ? y * drawable.y / static_cast<float>(h) : y};
}

void InputMapper::handle(const SDL_Event& event) {
    InputRouter& router = engine_.service<engine::InputRouter>();
    switch (event.type) {
        case SDL_QUIT:
            engine_.quit();
            break;
        case SDL_MOUSEMOTION:
            // Drops mouse motion that SDL made up from a touch, which reaches the router as a
            // finger event.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // The relative counts go through unscaled; only the position is converted to pixels.
            router.mouseMotion(
                {static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)},
                pixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(event, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL: {
            const float notches = static_cast<float>(event.wheel.y);
            // A flipped wheel reports the opposite sign, so negating it gives the router one
            // direction on every setup.
            router.wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            touch(event);
            break;
        case SDL_TEXTINPUT:
            router.text(event.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event, event.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            window(event);
            break;
        default:
            break;
    }
}

void InputMapper::mouseButton(const SDL_Event& event, bool down) {
    if (event.button.which == SDL_TOUCH_MOUSEID) return;
    const glm::vec2 at = pixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
    switch (event.button.button) {
        case SDL_BUTTON_LEFT:
            engine_.service<engine::InputRouter>().mouseButton(MouseButton::Left, down, at);
            break;
        case SDL_BUTTON_RIGHT:
            engine_.service<engine::InputRouter>().mouseButton(MouseButton::Right, down, at);
            break;
        case SDL_BUTTON_MIDDLE:
            engine_.service<engine::InputRouter>().mouseButton(MouseButton::Middle, down, at);
            break;
        default:
            break;
    }
}

void InputMapper::touch(const SDL_Event& event) {
    const glm::vec2 screen(window_.size());
    // Finger positions run from 0 to 1 across the window, so they are multiplied by the drawable
    // size instead of going through pixels(): 0.5 on a width of 1280 is 640.
    const glm::vec2 at{event.tfinger.x * screen.x, event.tfinger.y * screen.y};
    const int id = static_cast<int>(event.tfinger.fingerId);
    const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Down
                             : event.type == SDL_FINGERUP ? TouchPhase::Up
                                                          : TouchPhase::Move;
    engine_.service<engine::InputRouter>().touch(id, phase, at);
}

void InputMapper::key(const SDL_Event& event, bool down) {
    // Auto-repeat is dropped, so a held key is one press and holding F11 toggles fullscreen once.
    if (event.key.repeat) return;
    const SDL_Keycode code = event.key.keysym.sym;
    if (code == SDLK_F11 && down) window_.toggleFullscreen();
    const char* name = SDL_GetKeyName(code);
    // SDL gives an empty name to keys it has no name for, and those are not passed on. F11 still
    // reaches the router.
    if (name && *name) engine_.service<engine::InputRouter>().key(name, down);
    applyCapture();
}

void InputMapper::window(const SDL_Event& event) {
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.service<engine::InputRouter>().focus(false);
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        engine_.service<engine::InputRouter>().focus(true);
    // Applied at once, so the cursor is freed or caught before the next event in the queue is
    // handled.
    applyCapture();
}

}  // namespace engine
