#include "platform/backend/desktop/InputMapper.h"

#include <SDL.h>

#include "platform/backend/desktop/Window.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"

namespace engine {

namespace {
constexpr int kMousePointer = -1;
}

InputMapper::InputMapper(Engine& engine, Window& window) : engine_(engine), window_(window), canvas_(engine) {
    // Touches are handled as touches; synthesised mouse copies would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

void InputMapper::poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

glm::vec2 InputMapper::pixels(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.handle(), &w, &h);
    const glm::vec2 drawable(window_.size());
    return {w > 0 ? x * drawable.x / static_cast<float>(w) : x,
            h > 0 ? y * drawable.y / static_cast<float>(h) : y};
}

glm::vec2 InputMapper::fromLowerLeft(const glm::vec2& topLeft) const {
    return {topLeft.x, static_cast<float>(window_.size().y) - topLeft.y};
}

void InputMapper::handle(const SDL_Event& event) {
    TouchInput& input = engine_.input();
    switch (event.type) {
        case SDL_QUIT:
            engine_.quit();
            break;
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            const glm::vec2 at =
                pixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            input.addAxis("Mouse X", static_cast<float>(event.motion.xrel) * kAxisPerPixel);
            input.addAxis("Mouse Y", -static_cast<float>(event.motion.yrel) * kAxisPerPixel);
            input.setMousePosition(fromLowerLeft(at));
            canvas_.move(kMousePointer, at);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(event, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL:
            input.addAxis("Mouse ScrollWheel", static_cast<float>(event.wheel.y) * kAxisPerWheelStep);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            touch(event);
            break;
        case SDL_TEXTINPUT:
            input.typeText(event.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event, event.type == SDL_KEYDOWN);
            break;
        default:
            break;
    }
}

void InputMapper::mouseButton(const SDL_Event& event, bool down) {
    if (event.button.which == SDL_TOUCH_MOUSEID) return;
    const glm::vec2 at = pixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
    engine_.input().setMousePosition(fromLowerLeft(at));
    if (event.button.button == SDL_BUTTON_RIGHT) engine_.input().setButton("Fire2", down);
    if (event.button.button != SDL_BUTTON_LEFT) return;
    engine_.input().setButton("Fire1", down);
    if (down)
        canvas_.press(kMousePointer, at, glm::vec2(window_.size()));
    else
        canvas_.release(kMousePointer, at);
}

void InputMapper::touch(const SDL_Event& event) {
    const glm::vec2 screen(window_.size());
    const glm::vec2 at{event.tfinger.x * screen.x, event.tfinger.y * screen.y};
    const int id = static_cast<int>(event.tfinger.fingerId);
    const bool down = event.type != SDL_FINGERUP;
    engine_.input().setPointer(id, fromLowerLeft(at), down);
    if (event.type == SDL_FINGERDOWN)
        canvas_.press(id, at, screen);
    else if (event.type == SDL_FINGERMOTION)
        canvas_.move(id, at);
    else
        canvas_.release(id, at);
}

void InputMapper::key(const SDL_Event& event, bool down) {
    if (event.key.repeat) return;
    const SDL_Keycode code = event.key.keysym.sym;
    if (code == SDLK_F11 && down) window_.toggleFullscreen();
    const char* name = SDL_GetKeyName(code);
    if (name && *name) engine_.input().setKey(name, down);
}

}  // namespace engine
