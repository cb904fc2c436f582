#pragma once

#include <string>

#include "platform/core/Fields.h"

namespace engine {
class TouchInput;
}

// Which value of the orbit camera a binding changes.
enum class TargetEnum { Height = 0, Distance = 1, PanX = 2, PanY = 3, Pivot = 4 };
// Which pointer input a binding reads.
enum class MouseCodeEnum { None = 0, ScrollWheel = 1, X = 2, Y = 3 };

// One input (a pointer axis, the wheel or a held key) bound to one value of the orbit camera, turned into
// this frame's change of it.
class CameraControl {
public:
    int target = static_cast<int>(TargetEnum::Distance);
    float stepSize = 1.0f;
    int mouseCode = static_cast<int>(MouseCodeEnum::None);
    // In the numbering of the stored bindings (276 Left Arrow, 275 Right Arrow); 0 is no key.
    int keyCode = 0;

    CameraControl() = default;
    CameraControl(TargetEnum target, int keyCode, float stepSize);
    CameraControl(TargetEnum target, MouseCodeEnum mouseCode, float stepSize);
    CameraControl(TargetEnum target, int keyCode, MouseCodeEnum mouseCode, float stepSize);

    TargetEnum Target() const { return static_cast<TargetEnum>(target); }
    MouseCodeEnum MouseCode() const { return static_cast<MouseCodeEnum>(mouseCode); }

    bool IsPressed(const engine::TouchInput& input) const;
    // The change for a frame of `seconds`: the pointer's when it moved, else the held key's.
    float Value(const engine::TouchInput& input, float seconds) const;

    // The input's key name for a code; empty for none and for a code no key has.
    static std::string keyName(int code);

    void reflect(engine::FieldVisitor& v);
};
