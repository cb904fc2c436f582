#pragma once

#include "platform/core/Component.h"
#include "platform/core/ControlEvent.h"

namespace engine {

// A value chooser between minValue and maxValue; a change fires onValueChanged.
class Slider : public Component {
    SNIPER_COMPONENT(Slider)

public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    ControlEvent onValueChanged;

    void reflect(FieldVisitor& v) override;
    void onCreated() override { value_ = clampValue(value_); }

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); fires onValueChanged when the value changed.
    void setValue(float value);
    void setMaxValue(float max);

private:
    float clampValue(float value) const;

    float value_ = 0.0f;
};

}  // namespace engine
