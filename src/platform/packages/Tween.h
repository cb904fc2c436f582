#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ControlEvent.h"
#include "platform/packages/TweenSystem.h"

namespace engine {

// An authored tween of its own object. `what` names the value: position,
// localPosition, rotation, localRotation (Euler degrees), scale, localScale,
// anchoredPosition, sizeDelta, color, alpha, or COMPONENT.FIELD for a number
// field of a component on the object ("Slider.value"). `to` and `from` hold as
// many numbers as the value has; an empty `from` starts where the value is. It
// plays when its object is switched on (unless playOnEnable is off) and stops
// when it is switched off; Play and Stop are bindable.
class Tween : public Component {
    SNIPER_COMPONENT(Tween)

public:
    std::string what = "localPosition";
    std::vector<float> to{0.0f, 0.0f, 0.0f};
    std::vector<float> from;
    float time = 1.0f;
    std::string ease = "linear";
    std::string loop = "none";  // none, loop or pingPong
    int loops = 0;              // rounds of a loop, 0 for ever
    float delay = 0.0f;
    std::string clock = "scaled";  // or unscaled
    bool playOnEnable = true;
    ControlEvent onComplete;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    void Play();
    void Stop();
    bool playing() const;

private:
    // How many numbers `what` takes; 0 when it names nothing this object has, with the reason.
    std::size_t valueCount(std::string& reason) const;
    TweenOptions options() const;
    TweenId start(TweenSystem& tweens, TweenOptions options) const;

    TweenId current_ = 0;
};

}  // namespace engine
