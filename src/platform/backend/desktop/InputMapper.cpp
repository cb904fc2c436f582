/*
 * Drains SDL's event queue and turns the events it recognises into calls on the InputRouter.
 * poll() runs the loop and handle() picks the translator by event type. The router decides whether
 * the cursor is captured, and applyCapture() carries that decision to SDL around the loop and
 * after key and window events. Three things are kept between events: the last capture mode sent,
 * the controllers held open, and the right stick's position, which is built up from events that
 * each carry one axis.
 */
#include "platform/backend/desktop/InputMapper.h"

#include <SDL.h>

#include <algorithm>

#include "platform/backend/desktop/Window.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/input/Gamepad.h"
#include "platform/ui/InputRouter.h"

namespace engine {

InputMapper::InputMapper(Engine& engine, Window& window) : engine_(engine), window_(window) {
    // Touches are handled as touches; synthesised mouse copies would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Controllers already plugged in arrive as added events on the first poll.
    controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllers_)
        engine_.log().write(std::string("Input: no game controller support (") + SDL_GetError() +
                            "); keyboard and mouse only");
}

InputMapper::~InputMapper() {
    for (const auto& [instance, controller] : open_) SDL_GameControllerClose(controller);
    // SDL counts subsystem starts, so only a start that succeeded is matched with a quit, and only
    // after the controllers are closed.
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputMapper::poll() {
    // Takes in what the router changed since the last poll before SDL gathers new events.
    applyCapture();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    // Mouse buttons and touches do not apply the capture themselves, so a change they cause in the
    // router takes effect here.
    applyCapture();
}

// Alt or a lost focus can free the cursor halfway through the events.
void InputMapper::applyCapture() {
    const bool wanted = engine_.service<engine::InputRouter>().captured();
    // SDL is called only when the wanted mode differs from the last one sent, so calling this
    // after every key costs little.
    if (wanted == captured_) return;
    captured_ = wanted;
    SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
}

// Scales window coordinates to the pixels of window_.size(), which can differ on high-density
// displays: in a window 800 units wide and 1600 pixels across, x = 100 becomes 200. An axis whose
// window size is 0 passes through unscaled, which avoids dividing by zero.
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
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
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
            // SDL reports a flipped wheel with its sign reversed, so negating it gives a notch the
            // same sign under either setting.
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
        case SDL_CONTROLLERDEVICEADDED:
            controllerAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllerRemoved(event.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            controllerAxis(event);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            controllerButton(event, event.type == SDL_CONTROLLERBUTTONDOWN);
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
    // Finger positions arrive as fractions of the window, so they are multiplied by its size in
    // pixels: 0.5 across 1920 gives 960.
    const glm::vec2 at{event.tfinger.x * screen.x, event.tfinger.y * screen.y};
    const int id = static_cast<int>(event.tfinger.fingerId);
    const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Down
                             : event.type == SDL_FINGERUP ? TouchPhase::Up
                                                          : TouchPhase::Move;
    engine_.service<engine::InputRouter>().touch(id, phase, at);
}

void InputMapper::key(const SDL_Event& event, bool down) {
    // Auto-repeat is dropped, so a held key reaches the router as one press until its release.
    if (event.key.repeat) return;
    const SDL_Keycode code = event.key.keysym.sym;
    if (code == SDLK_F11 && down) window_.toggleFullscreen();
    const char* name = SDL_GetKeyName(code);
    if (name && *name) engine_.service<engine::InputRouter>().key(name, down);
    applyCapture();
}

void InputMapper::window(const SDL_Event& event) {
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.service<engine::InputRouter>().focus(false);
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        engine_.service<engine::InputRouter>().focus(true);
    applyCapture();
}

// deviceIndex is a position in SDL's current device list, while removal events carry the instance
// id, so open_ is keyed by the latter.
void InputMapper::controllerAdded(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        engine_.log().write(std::string("Input: cannot open a game controller: ") + SDL_GetError());
        return;
    }
    const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // A controller present at the start may be announced twice.
    if (!open_.emplace(instance, controller).second) {
        // Opening an open controller again returns the same handle with its count raised; this
        // close drops the extra count and leaves the stored handle usable.
        SDL_GameControllerClose(controller);
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    engine_.log().write(std::string("Input: game controller ") + (name ? name : "without a name") + " added");
}

void InputMapper::controllerRemoved(int instance) {
    auto it = open_.find(instance);
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
    // Cleared so that the next event for one axis is not combined with a stale value of the other.
    rightStick_ = glm::vec2(0.0f);
    engine_.service<engine::InputRouter>().padRemoved();
}

void InputMapper::controllerAxis(const SDL_Event& event) {
    // SDL's range is -32768 to 32767, so full negative deflection comes out slightly below -1 and
    // is clamped; 16384 gives about 0.5.
    const float value = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
    InputRouter& router = engine_.service<engine::InputRouter>();
    switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_RIGHTX:
            // The router takes both axes at once, so the other one comes from rightStick_: after x
            // = 0.5, an event for y = 1 sends (0.5, 1).
            rightStick_.x = value;
            router.padStick(PadSide::Right, rightStick_);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            rightStick_.y = value;
            router.padStick(PadSide::Right, rightStick_);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            router.padTrigger(PadSide::Left, value);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            router.padTrigger(PadSide::Right, value);
            break;
        default:
            break;
    }
}

// By the controller's own button names, the names input scripts use.
void InputMapper::controllerButton(const SDL_Event& event, bool down) {
    const char* name =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
    if (!name) return;
    // A button that SDL can name but padButtonNamed() does not know is ignored.
    if (const std::optional<PadButton> button = padButtonNamed(name))
        engine_.service<engine::InputRouter>().padButton(*button, down);
}

}  // namespace engine
