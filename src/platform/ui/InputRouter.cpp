#include "platform/ui/InputRouter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Gui.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/ModalStack.h"

namespace engine {

namespace {
constexpr int kMousePointer = -1;

const char* inputName(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return "Mouse Left";
        case MouseButton::Right:
            return "Mouse Right";
        case MouseButton::Middle:
            break;
    }
    return "Mouse Middle";
}
}  // namespace

void InputRouter::beginFrame() {
    aimWanted_ = aimRequested_;
    aimRequested_ = false;
    captured_ = aimWanted_ && focused_ && !freeHeld_;
    look_ = glm::vec2(0.0f);
    notches_ = 0;
    padZoom_ = 0;
}

glm::vec2 InputRouter::look() const {
    if (!aimWanted_ || modalOpen()) return look_;
    return look_ + StickCurve::lookRate(rightStick_) * engine_.time().unscaledDeltaTime();
}

bool InputRouter::captured() const { return captured_ && !modalOpen(); }

bool InputRouter::modalOpen() const { return !engine_.service<engine::ModalStack>().empty(); }

CanvasHit InputRouter::hitAt(const glm::vec2& at) const { return canvas_.hitAt(at, screen()); }

glm::vec2 InputRouter::screen() const {
    const Gui& gui = engine_.service<engine::Gui>();
    return {static_cast<float>(gui.screenWidth()), static_cast<float>(gui.screenHeight())};
}

glm::vec2 InputRouter::fromLowerLeft(const glm::vec2& topLeft) const {
    return {topLeft.x, screen().y - topLeft.y};
}

void InputRouter::mouseMotion(const glm::vec2& counts, const glm::vec2& at) {
    TouchInput& input = engine_.service<engine::TouchInput>();
    input.addAxis("Mouse X", counts.x * kAxisPerCount);
    input.addAxis("Mouse Y", -counts.y * kAxisPerCount);
    if (captured()) {
        look_ += counts;
        return;
    }
    cursor_ = glm::clamp(at, glm::vec2(0.0f), screen());
    input.setMousePosition(fromLowerLeft(cursor_));
    canvas_.move(kMousePointer, cursor_);
}

void InputRouter::mouseButton(MouseButton button, bool down, const glm::vec2& at) {
    // A mouse player never sees a focus left from the keyboard.
    if (down) focus_.clear();
    if (!captured()) {
        cursor_ = glm::clamp(at, glm::vec2(0.0f), screen());
        engine_.service<engine::TouchInput>().setMousePosition(fromLowerLeft(cursor_));
    }
    if (down && engine_.service<engine::KeyBindings>().offer(inputName(button))) return;
    switch (button) {
        case MouseButton::Left:
            leftButton(down, cursor_);
            break;
        case MouseButton::Right:
            otherButton("Fire2", down);
            break;
        case MouseButton::Middle:
            otherButton("Fire3", down);
            break;
    }
}

// Under a modal the world takes no press; a release still ends a held one.
void InputRouter::otherButton(const char* name, bool down) {
    if (!down || !modalOpen()) engine_.service<engine::TouchInput>().setButton(name, down);
}

// The release goes wherever its press went, so a press on a control that is
// released over the world never fires, and a shot held while the cursor frees
// still ends.
void InputRouter::leftButton(bool down, const glm::vec2& at) {
    if (!down) {
        if (leftOnCanvas_)
            canvas_.release(kMousePointer, at);
        else
            engine_.service<engine::TouchInput>().setButton("Fire1", false);
        leftOnCanvas_ = false;
        return;
    }
    leftOnCanvas_ = !captured() && canvas_.press(kMousePointer, at, screen()) != PressResult::World;
    if (!leftOnCanvas_) engine_.service<engine::TouchInput>().setButton("Fire1", true);
}

void InputRouter::wheel(float notches) {
    engine_.service<engine::TouchInput>().addAxis("Mouse ScrollWheel", notches * kAxisPerNotch);
    // Smooth-scrolling devices send fractions; a zoom step waits for a whole notch.
    wheelCarry_ += notches;
    const float whole = std::trunc(wheelCarry_);
    wheelCarry_ -= whole;
    if (whole != 0.0f && engine_.service<engine::KeyBindings>().offer(whole > 0 ? "Wheel Up" : "Wheel Down"))
        return;
    if (!modalOpen()) notches_ += static_cast<int>(whole);
}

void InputRouter::key(const std::string& name, bool down) {
    KeyBindings& bindings = engine_.service<engine::KeyBindings>();
    // A key chosen for an action on the settings screen is that choice and nothing else.
    if (down && bindings.offer(name)) return;
    // Esc is the back action: an open modal takes it and the game never sees it.
    if (name == "Escape" && down && back()) return;
    if (navigationKey(name, down)) return;
    if (name == bindings.input(KeyBindings::Action::FreeCursor)) freeHeld_ = down;
    engine_.service<engine::TouchInput>().setKey(name, down);
    // Freeing the cursor is at once, so the very next motion reaches the controls.
    if (freeHeld_) captured_ = false;
}

void InputRouter::touch(int finger, TouchPhase phase, const glm::vec2& at) {
    engine_.service<engine::TouchInput>().setPointer(finger, fromLowerLeft(at), phase != TouchPhase::Up);
    auto world = worldTouches_.find(finger);
    switch (phase) {
        case TouchPhase::Down:
            focus_.clear();
            if (canvas_.press(finger, at, screen()) == PressResult::World) worldTouches_[finger] = at;
            break;
        case TouchPhase::Move:
            if (world == worldTouches_.end()) {
                canvas_.move(finger, at);
                break;
            }
            // A drag on the world aims like mouse motion, a pixel for a count.
            look_ += at - world->second;
            world->second = at;
            break;
        case TouchPhase::Up:
            if (world == worldTouches_.end())
                canvas_.release(finger, at);
            else
                worldTouches_.erase(world);
            break;
    }
}

// Text being typed keeps its arrows, spaces and Return, and an aiming rig its keys.
bool InputRouter::navigating() const {
    if (captured()) return false;
    for (const InputField* field : engine_.findObjectsOfType<InputField>())
        if (field->focused()) return false;
    return true;
}

bool InputRouter::shiftHeld() const {
    const TouchInput& input = engine_.service<engine::TouchInput>();
    return input.GetKey("Left Shift") || input.GetKey("Right Shift");
}

// A key the focus takes never reaches the game; with nothing to focus it does.
bool InputRouter::navigationKey(const std::string& name, bool down) {
    if (!navigating()) return false;
    if (name == "Return" || name == "Space" || name == "Keypad Enter") return focus_.press(down, screen());
    if (!down) return false;
    if (name == "Tab") return navigate(shiftHeld() ? FocusMove::Previous : FocusMove::Next);
    if (name == "Up") return navigate(FocusMove::Up);
    if (name == "Down") return navigate(FocusMove::Down);
    if (name == "Left") return navigate(FocusMove::Left);
    if (name == "Right") return navigate(FocusMove::Right);
    return false;
}

// Left and right move a focused slider's value instead of the focus.
bool InputRouter::navigate(FocusMove move) {
    if ((move == FocusMove::Left || move == FocusMove::Right) &&
        focus_.stepSlider(move == FocusMove::Left ? -1 : 1, screen()))
        return true;
    return focus_.move(move, screen());
}

void InputRouter::padButton(PadButton button, bool down) {
    switch (button) {
        case PadButton::A:
            // The first press shows where the focus is before anything is pressed.
            if (navigating() && !focus_.press(down, screen()) && down) focus_.move(FocusMove::Next, screen());
            break;
        case PadButton::B:
        case PadButton::Start:
            key("Escape", down);
            break;
        case PadButton::LeftShoulder:
        case PadButton::RightShoulder:
            if (down && !modalOpen()) padZoom_ += button == PadButton::RightShoulder ? 1 : -1;
            break;
        case PadButton::LeftStick:
            // Like the triggers: the breath is held only while a rig takes aim, and always let go.
            if (!down || (aimWanted_ && !modalOpen()))
                engine_.service<engine::TouchInput>().setButton(KeyBindings::kPadHoldBreath, down);
            break;
        case PadButton::DpadUp:
        case PadButton::DpadDown:
        case PadButton::DpadLeft:
        case PadButton::DpadRight:
            if (down && navigating())
                navigate(button == PadButton::DpadUp     ? FocusMove::Up
                         : button == PadButton::DpadDown ? FocusMove::Down
                         : button == PadButton::DpadLeft ? FocusMove::Left
                                                         : FocusMove::Right);
            break;
    }
}

void InputRouter::padStick(PadSide side, const glm::vec2& tilt) {
    if (side == PadSide::Right) rightStick_ = tilt;
}

void InputRouter::padTrigger(PadSide side, float pull) {
    if (side == PadSide::Right)
        padTriggerButton(KeyBindings::kPadFire, fireTriggerHeld_, pull);
    else
        padTriggerButton(KeyBindings::kPadScope, scopeTriggerHeld_, pull);
}

// Triggers act on the world only, and only while a rig takes aim; a release always ends a held one.
void InputRouter::padTriggerButton(const char* name, bool& held, float pull) {
    const bool now = TriggerThreshold::held(pull, held);
    if (now == held) return;
    held = now;
    if (!now || (aimWanted_ && !modalOpen())) engine_.service<engine::TouchInput>().setButton(name, now);
}

void InputRouter::padRemoved() {
    rightStick_ = glm::vec2(0.0f);
    padTrigger(PadSide::Right, 0.0f);
    padTrigger(PadSide::Left, 0.0f);
    engine_.service<engine::TouchInput>().setButton(KeyBindings::kPadHoldBreath, false);
    focus_.press(false, screen());
}

bool InputRouter::back() { return engine_.service<engine::ModalStack>().back(); }

void InputRouter::text(const std::string& typed) { engine_.service<engine::TouchInput>().typeText(typed); }

void InputRouter::focus(bool focused) {
    focused_ = focused;
    if (focused) return;
    captured_ = false;
    releaseAll();
}

// Keys and buttons held when the window loses the focus never see their
// release; they are let go here so nothing fires or turns on its own.
void InputRouter::releaseAll() {
    if (!leftOnCanvas_) engine_.service<engine::TouchInput>().setButton("Fire1", false);
    engine_.service<engine::TouchInput>().setButton("Fire2", false);
    engine_.service<engine::TouchInput>().setButton("Fire3", false);
    engine_.service<engine::TouchInput>().setButton(KeyBindings::kPadFire, false);
    engine_.service<engine::TouchInput>().setButton(KeyBindings::kPadScope, false);
    engine_.service<engine::TouchInput>().setButton(KeyBindings::kPadHoldBreath, false);
    engine_.service<engine::TouchInput>().releaseKeys();
    freeHeld_ = false;
    worldTouches_.clear();
}

}  // namespace engine
