/*
 * Turns one binding of a pointer axis, the wheel or a key into a signed change for the frame.
 * Value reads the pointer first and asks IsPressed about the key only when the pointer gave
 * nothing. Codes become the input's key names through keyName, which reflect also uses to refuse a
 * code that has no name.
 */
#include "camera/CameraControl.h"

#include "platform/input/TouchInput.h"

namespace {
// Pointer axes read as a share of a count; a hundred of them make one step per second.
constexpr float kPointerScale = 100.0f;

const char* axisOf(MouseCodeEnum code) {
    switch (code) {
        case MouseCodeEnum::ScrollWheel:
            return "Mouse ScrollWheel";
        case MouseCodeEnum::X:
            return "Mouse X";
        case MouseCodeEnum::Y:
            return "Mouse Y";
        case MouseCodeEnum::None:
            break;
    }
    return nullptr;
}
}  // namespace

CameraControl::CameraControl(TargetEnum target, int keyCode, float stepSize)
    : CameraControl(target, keyCode, MouseCodeEnum::None, stepSize) {}

CameraControl::CameraControl(TargetEnum target, MouseCodeEnum mouseCode, float stepSize)
    : CameraControl(target, 0, mouseCode, stepSize) {}

CameraControl::CameraControl(TargetEnum target, int keyCode, MouseCodeEnum mouseCode, float stepSize)
    : target(static_cast<int>(target)),
      stepSize(stepSize),
      mouseCode(static_cast<int>(mouseCode)),
      keyCode(keyCode) {}

bool CameraControl::IsPressed(const engine::TouchInput& input) const {
    const std::string name = keyName(keyCode);
    // Code 0 and codes without a name give an empty string, so the input is never asked about
    // them.
    return !name.empty() && input.GetKey(name);
}

float CameraControl::Value(const engine::TouchInput& input, float seconds) const {
    float v = 0.0f;
    if (const char* axis = axisOf(MouseCode())) {
        v = input.GetAxis(axis) * stepSize;
        // Scrolling forward brings a positive step's value down.
        if (MouseCode() == MouseCodeEnum::ScrollWheel) v = -v;
        // With a step of 2, a wheel reading of 0.1 and a frame of 0.02 seconds, v goes from 0.2 to
        // -0.2 and ends as -0.4.
        v *= kPointerScale * seconds;
        // A still pointer falls through, so a binding with both inputs still answers to its key.
        if (v != 0.0f) return v;
    }
    return IsPressed(input) ? stepSize * seconds : v;
}

std::string CameraControl::keyName(int code) {
    switch (code) {
        case 8:
            return "Backspace";
        case 9:
            return "Tab";
        case 13:
            return "Return";
        case 27:
            return "Escape";
        case 32:
            return "Space";
        case 273:
            return "Up";
        case 274:
            return "Down";
        case 275:
            return "Right";
        case 276:
            return "Left";
        case 303:
            return "Right Shift";
        case 304:
            return "Left Shift";
        default:
            break;
    }
    if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
    // Letter codes are lower case but the names are capitals: 101, 'e', gives "E".
    if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 'a' + 'A'));
    return {};
}

void CameraControl::reflect(engine::FieldVisitor& v) {
    engine::field(v, "target", target, engine::within(0, 4));
    engine::field(v, "stepSize", stepSize, engine::within(-1000.0, 1000.0));
    engine::field(v, "mouseCode", mouseCode, engine::within(0, 3));
    engine::field(v, "keyCode", keyCode, engine::atLeast(0));
    // Comes after keyCode is visited, so the value just read is the one judged.
    if (keyCode != 0 && keyName(keyCode).empty())
        v.refuse("keyCode", "no key has the code " + std::to_string(keyCode));
}
