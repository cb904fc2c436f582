/*
 * Turns the authored fields of a component into one running tween in the engine's TweenSystem and
 * keeps only its id. reflect checks the names and number counts against the object the component
 * sits on, so the playing side translates the text fields without reporting errors. Play gathers
 * the options, picks the system call that fits the named value and stores the returned id in
 * current_; Stop, playing and the next Play act on that id. An id of 0 stands for no tween, and
 * stopping it does nothing.
 */
#include "platform/packages/Tween.h"

#include <array>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/NumberField.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

// Wide enough for any position, scale, size or colour, and finite.
constexpr Limits kValueLimits = within(-1.0e5, 1.0e5);

struct Value {
    const char* name;
    std::size_t count;
};

// Must stay in step with the dispatch in start, the component checks in valueCount and the list in
// its refusal text. A plain name added here alone would pass the checks and then start nothing.
constexpr std::array<Value, 10> kValues{{
    {"position", 3},
    {"localPosition", 3},
    {"rotation", 3},
    {"localRotation", 3},
    {"scale", 3},
    {"localScale", 3},
    {"anchoredPosition", 2},
    {"sizeDelta", 2},
    {"color", 4},
    {"alpha", 1},
}};

const Value* known(std::string_view what) {
    for (const Value& value : kValues)
        if (what == value.name) return &value;
    return nullptr;
}

// No value means the name is unknown: reflect refuses it, and options falls back to a default.
// clockNamed works the same way.
std::optional<Loop> loopNamed(std::string_view name) {
    if (name == "none") return Loop::None;
    if (name == "loop") return Loop::Restart;
    if (name == "pingPong") return Loop::PingPong;
    return std::nullopt;
}

std::optional<Clock> clockNamed(std::string_view name) {
    if (name == "scaled") return Clock::Scaled;
    if (name == "unscaled") return Clock::Unscaled;
    return std::nullopt;
}

// A flat value may also be written as its RectTransform field is, [x, y, 0].
bool fits(std::size_t given, std::size_t count) { return given == count || (count == 2 && given == 3); }

std::string numbers(std::size_t count) {
    return count == 2 ? "2 numbers (or 3, the last 0, as RectTransform fields are written)"
                      : std::to_string(count) + " numbers";
}

// Fills missing numbers with 0 and drops those past the fourth, so {5, 7} becomes (5, 7, 0, 0). A
// single number sits in x, where the one-number tweens look for it.
glm::vec4 widen(const std::vector<float>& numbers) {
    glm::vec4 out{0.0f};
    for (std::size_t i = 0; i < numbers.size() && i < 4; ++i) out[static_cast<int>(i)] = numbers[i];
    return out;
}

}  // namespace

void Tween::reflect(FieldVisitor& v) {
    field(v, "what", what);
    std::string reason;
    // Runs after what is read, as the count depends on it and on the components the object has.
    const std::size_t count = valueCount(reason);
    if (count == 0) v.refuse("what", reason);
    field(v, "to", to, within(1, 4), kValueLimits);
    if (!fits(to.size(), count)) v.refuse("to", "must hold " + numbers(count) + " for " + what);
    field(v, "from", from, within(0, 4), kValueLimits);
    if (!from.empty() && !fits(from.size(), count))
        v.refuse("from", "must be empty or hold " + numbers(count) + " for " + what);
    field(v, "time", time, kSeconds);
    field(v, "ease", ease);
    if (!Easing::named(ease)) v.refuse("ease", "must be " + Easing::namesList());
    field(v, "loop", loop);
    if (!loopNamed(loop)) v.refuse("loop", "must be none, loop or pingPong");
    field(v, "loops", loops, atLeast(0));
    field(v, "delay", delay, kSeconds);
    field(v, "clock", clock);
    if (!clockNamed(clock)) v.refuse("clock", "must be scaled or unscaled");
    field(v, "playOnEnable", playOnEnable);
    field(v, "onComplete", onComplete);
    v.operation("Play", &Tween::Play);
    v.operation("Stop", &Tween::Stop);
}

// reason must come in empty: it is filled on failure, and whether it is still empty decides
// between the count and 0.
std::size_t Tween::valueCount(std::string& reason) const {
    const GameObject& object = gameObject();
    if (const Value* value = known(what)) {
        const std::string_view name = value->name;
        if ((name == "anchoredPosition" || name == "sizeDelta") && !object.getComponent<RectTransform>())
            reason = "needs a RectTransform on this object";
        else if (name == "color" && !object.getComponent<Image>() && !object.getComponent<Text>())
            reason = "needs an Image or a Text on this object";
        else if (name == "alpha" && !object.getComponent<CanvasGroup>() && !object.getComponent<Image>() &&
                 !object.getComponent<Text>())
            reason = "needs a CanvasGroup, an Image or a Text on this object";
        return reason.empty() ? value->count : 0;
    }
    // Only the first dot splits, so Slider.value gives the type Slider and the field value.
    const std::size_t dot = what.find('.');
    if (dot == std::string::npos) {
        reason =
            "must be one of position, localPosition, rotation, localRotation, scale, localScale, "
            "anchoredPosition, sizeDelta, color, alpha, or COMPONENT.FIELD";
        return 0;
    }
    const std::string type = what.substr(0, dot);
    Component* component = object.getComponent(type);
    if (!component)
        reason = "this object has no " + type + " component";
    else if (dynamic_cast<const Tween*>(component))
        reason = "cannot move a field of a Tween";  // reading one would ask it what it moves, and so on
    else if (!NumberField::read(*component, what.substr(dot + 1)))
        reason = type + " has no number field '" + what.substr(dot + 1) + "'";
    // A component field is a single number, so to takes one entry.
    return reason.empty() ? 1 : 0;
}

void Tween::onEnable() {
    if (playOnEnable) Play();
}

void Tween::onDisable() { Stop(); }

// The fallbacks matter when code sets these public fields to an unknown name without going through
// reflect.
TweenOptions Tween::options() const {
    TweenOptions made;
    made.ease = Easing::named(ease).value_or(Ease::Linear);
    made.loop = loopNamed(loop).value_or(Loop::None);
    made.loops = loops;
    made.delay = delay;
    made.clock = clockNamed(clock).value_or(Clock::Scaled);
    if (!from.empty()) made.from = widen(from);
    made.onComplete = onComplete;
    return made;
}

// A RectTransform value on an object without one falls past the branches to the last line, where
// it has no dot and so gives 0, as a missing component does.
TweenId Tween::start(TweenSystem& tweens, TweenOptions made) const {
    GameObject& object = gameObject();
    const glm::vec4 end = widen(to);
    if (what == "position" || what == "localPosition")
        return tweens.moveTo(object, end, time, what == "position" ? Space::World : Space::Local,
                             std::move(made));
    if (what == "rotation" || what == "localRotation")
        return tweens.rotateTo(object, end, time, what == "rotation" ? Space::World : Space::Local,
                               std::move(made));
    if (what == "scale" || what == "localScale")
        return tweens.scaleTo(object, end, time, what == "scale" ? Space::World : Space::Local,
                              std::move(made));
    if (what == "color") return tweens.colorTo(object, end, time, std::move(made));
    if (what == "alpha") return tweens.alphaTo(object, end.x, time, std::move(made));
    RectTransform* rect = object.getComponent<RectTransform>();
    if (rect && what == "anchoredPosition") return tweens.anchorTo(*rect, end, time, std::move(made));
    if (rect && what == "sizeDelta") return tweens.sizeTo(*rect, end, time, std::move(made));
    const std::size_t dot = what.find('.');
    Component* component = dot == std::string::npos ? nullptr : object.getComponent(what.substr(0, dot));
    return component ? tweens.numberTo(*component, what.substr(dot + 1), end.x, time, std::move(made)) : 0;
}

// The earlier tween is stopped first, so two started here never write the same value. With from
// empty, the new one starts wherever the old one left the value.
void Tween::Play() {
    TweenSystem& tweens = engine().service<TweenSystem>();
    tweens.stop(current_);
    current_ = start(tweens, options());
}

void Tween::Stop() {
    engine().service<TweenSystem>().stop(current_);
    current_ = 0;
}

// A finished tween leaves its id in current_, but the system drops the tween and gives later ones
// higher ids, so this turns false by itself.
bool Tween::playing() const { return engine().service<TweenSystem>().playing(current_); }

}  // namespace engine
