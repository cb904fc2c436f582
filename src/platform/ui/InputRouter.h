#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>

#include "platform/core/Service.h"
#include "platform/input/Gamepad.h"
#include "platform/ui/CanvasPointer.h"
#include "platform/ui/FocusNavigator.h"

namespace engine {

class Engine;

enum class MouseButton { Left, Right, Middle };
enum class TouchPhase { Down, Move, Up };

// The one way from a device to the game. The window's events and, headless, an
// input script's device commands arrive here in window pixels from the top left
// and relative mouse counts. Per press it decides who gets it: a press on an
// interactable canvas control goes to the canvas; one on anything else drawn
// stops there; only a press on the world is "Fire1" (the right and middle
// buttons are "Fire2" and "Fire3"). While a rig aims with the mouse, the cursor
// is captured: relative motion turns the view and every left press goes to the
// world. The free-cursor key held (Left Alt unless rebound), a lost focus, an
// open modal or no rig asking to aim frees the cursor for the controls. While a
// modal is open no press, wheel notch or touch reaches the world, and Esc closes
// the topmost modal instead of reaching the game. While the key bindings listen
// for a new input, the next key, button or wheel notch goes to them alone.
// While the cursor is free, arrows and Tab move a focus among the controls and
// Enter or Space presses the focused one; a gamepad's d-pad and A do the same,
// B and Start are Esc, the right stick aims, the triggers fire and scope and
// the shoulders zoom.
class InputRouter : public Service {
public:
    // Axis units per mouse count and per wheel notch, for readers of the raw axes.
    static constexpr float kAxisPerCount = 0.1f;
    static constexpr float kAxisPerNotch = 0.1f;

    explicit InputRouter(Engine& engine) : engine_(engine), canvas_(engine), focus_(engine, canvas_) {}

    // Starts a frame before the device events arrive: the capture follows what
    // the rigs asked for during the last frame.
    void beginFrame();
    void frameStarted() override { beginFrame(); }

    void mouseMotion(const glm::vec2& counts, const glm::vec2& at);
    void mouseButton(MouseButton button, bool down, const glm::vec2& at);
    void wheel(float notches);
    void key(const std::string& name, bool down);
    void touch(int finger, TouchPhase phase, const glm::vec2& at);
    void text(const std::string& typed);
    void focus(bool focused);
    // The back action (Esc, and a gamepad's B through it): closes the topmost
    // modal. False when none is open.
    bool back();

    // A gamepad: tilts of -1..1 (y down) and pulls of 0..1 hold until changed.
    void padButton(PadButton button, bool down);
    void padStick(PadSide side, const glm::vec2& tilt);
    void padTrigger(PadSide side, float pull);
    // Lets go of everything a pad that went away was holding.
    void padRemoved();

    // A rig that takes aim this frame asks for the mouse.
    void requestAim() { aimRequested_ = true; }
    bool captured() const;
    // Where the free cursor is, window pixels from the top left.
    glm::vec2 cursor() const { return cursor_; }
    // What a press at a point would land on now, as the next press decides it.
    CanvasHit hitAt(const glm::vec2& at) const;

    // What this frame's input asks of an aiming rig: look motion in mouse counts
    // (a touch drag on the world counts one per pixel) and whole wheel notches.
    // A tilted right stick adds its share of the frame.
    glm::vec2 look() const;
    int zoomNotches() const { return notches_; }
    // The gamepad's zoom steps this frame (right shoulder in, left out), whatever zoom is bound to.
    int padZoomSteps() const { return padZoom_; }
    // The control the keyboard or gamepad focus is on, where it is drawn; none
    // before a navigation key, after a mouse press or once it cannot be reached.
    std::optional<CanvasRect> focusedRect() const { return focus_.focusedRect(screen()); }

private:
    glm::vec2 screen() const;
    bool modalOpen() const;
    glm::vec2 fromLowerLeft(const glm::vec2& topLeft) const;
    void leftButton(bool down, const glm::vec2& at);
    void otherButton(const char* name, bool down);
    void releaseAll();
    bool navigationKey(const std::string& name, bool down);
    bool navigate(FocusMove move);
    bool navigating() const;
    bool shiftHeld() const;
    void padTriggerButton(const char* name, bool& held, float pull);

    Engine& engine_;
    CanvasPointer canvas_;
    FocusNavigator focus_;
    std::map<int, glm::vec2> worldTouches_;
    glm::vec2 cursor_{0.0f};
    glm::vec2 look_{0.0f};
    float wheelCarry_ = 0.0f;
    int notches_ = 0;
    int padZoom_ = 0;
    bool freeHeld_ = false;
    bool focused_ = true;
    bool aimRequested_ = false;
    bool aimWanted_ = false;
    bool captured_ = false;
    bool leftOnCanvas_ = false;
    glm::vec2 rightStick_{0.0f};
    bool fireTriggerHeld_ = false;
    bool scopeTriggerHeld_ = false;
};

}  // namespace engine
