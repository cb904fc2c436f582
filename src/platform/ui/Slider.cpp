/*
 * Keeps a number between minValue and maxValue: a new value and a new maximum go through the same
 * clamp, and the event fires only when the stored result differs.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::reflect(FieldVisitor& v) {
    field(v, "minValue", minValue);
    field(v, "maxValue", maxValue);
    if (maxValue < minValue) v.refuse("maxValue", "must not be less than minValue");
    field(v, "wholeNumbers", wholeNumbers);
    field(v, "value", value_);
    field(v, "onValueChanged", onValueChanged);
}

float Slider::clampValue(float value) const {
    // std::clamp is undefined when its low bound exceeds the high one, so swapped bounds are put
    // in order first.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    const float clamped = std::clamp(value, low, high);
    return wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::setValue(float value) {
    const float next = clampValue(value);
    if (next == value_) return;
    value_ = next;
    onValueChanged.invoke();
}

void Slider::setMaxValue(float max) {
    maxValue = max;
    setValue(value_);
}

}  // namespace engine
