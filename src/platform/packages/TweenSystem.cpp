/*
 * Runs tweens and writes their values into transforms, UI components and number fields. Each typed
 * call packs its target, end value and time into a Running record for start, which gives it an id
 * and a start time and appends it to running_. update then drives each record through advance,
 * which works out the value from the clock and hands it to write. Stopping, finishing or losing
 * the target sets the over flag, and the sweep in update erases the record. On-complete calls run
 * after that sweep, so they may change the list.
 */
#include "platform/packages/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/NumberField.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

// The scale the parents give their child, as if nothing in the chain were turned.
glm::vec3 parentScale(const GameObject& object) {
    // Multiplies axis by axis up the chain: parents scaled 2 and 3 on x give 6. An object without
    // a parent gets 1.
    glm::vec3 scale{1.0f};
    for (const GameObject* at = object.parent(); at; at = at->parent()) scale *= at->transform().localScale;
    return scale;
}

// read and write use the result without a null check. That holds because coloured picks the
// component for the colour and alpha tweens and returns only an Image, a Text or null, and null
// starts no tween.
glm::vec4* colorOf(Component& component) {
    if (auto* image = dynamic_cast<Image*>(&component)) return &image->color;
    if (auto* text = dynamic_cast<Text*>(&component)) return &text->color;
    return nullptr;
}

Component* coloured(const GameObject& object) {
    if (Image* image = object.getComponent<Image>()) return image;
    return object.getComponent<Text>();
}

}  // namespace

// Returns the options themselves so that calls can be chained, each adding one binding.
TweenOptions& TweenOptions::then(GameObject& target, std::string component, std::string operation) {
    onComplete.bindings().push_back({&target, std::move(component), std::move(operation), {}});
    return *this;
}

TweenId TweenSystem::placementTo(Property world, Property local, GameObject& object, const glm::vec3& to,
                                 float seconds, Space space, TweenOptions options) {
    // No component is stored, as the transform comes with the object; alive accepts that only for
    // the properties up to LocalScale.
    return start({space == Space::World ? world : local,
                  &object,
                  nullptr,
                  {},
                  glm::vec4(to, 0.0f),
                  seconds,
                  std::move(options)});
}

TweenId TweenSystem::moveTo(GameObject& object, const glm::vec3& to, float seconds, Space space,
                            TweenOptions options) {
    return placementTo(Property::Position, Property::LocalPosition, object, to, seconds, space,
                       std::move(options));
}

TweenId TweenSystem::rotateTo(GameObject& object, const glm::vec3& degrees, float seconds, Space space,
                              TweenOptions options) {
    return placementTo(Property::Rotation, Property::LocalRotation, object, degrees, seconds, space,
                       std::move(options));
}

TweenId TweenSystem::scaleTo(GameObject& object, const glm::vec3& to, float seconds, Space space,
                             TweenOptions options) {
    return placementTo(Property::Scale, Property::LocalScale, object, to, seconds, space, std::move(options));
}

TweenId TweenSystem::anchorTo(RectTransform& rect, const glm::vec2& to, float seconds, TweenOptions options) {
    return rectTo(Property::AnchoredPosition, rect, to, seconds, std::move(options));
}

TweenId TweenSystem::sizeTo(RectTransform& rect, const glm::vec2& to, float seconds, TweenOptions options) {
    return rectTo(Property::SizeDelta, rect, to, seconds, std::move(options));
}

TweenId TweenSystem::rectTo(Property property, RectTransform& rect, const glm::vec2& to, float seconds,
                            TweenOptions options) {
    return start(
        {property, &rect.gameObject(), &rect, {}, glm::vec4(to, 0.0f, 0.0f), seconds, std::move(options)});
}

TweenId TweenSystem::colorTo(GameObject& object, const glm::vec4& to, float seconds, TweenOptions options) {
    Component* target = coloured(object);
    if (!target) return 0;
    return start({Property::Color, &object, target, {}, to, seconds, std::move(options)});
}

TweenId TweenSystem::alphaTo(GameObject& object, float to, float seconds, TweenOptions options) {
    if (CanvasGroup* group = object.getComponent<CanvasGroup>())
        return start({Property::GroupAlpha, &object, group, {}, glm::vec4(to), seconds, std::move(options)});
    Component* target = coloured(object);
    if (!target) return 0;
    return start({Property::Alpha, &object, target, {}, glm::vec4(to), seconds, std::move(options)});
}

TweenId TweenSystem::numberTo(Component& component, const std::string& field, float to, float seconds,
                              TweenOptions options) {
    // Checked before the tween is made, so an unknown field gives 0 and never joins the list.
    if (!NumberField::read(component, field)) return 0;
    return start({Property::Number, &component.gameObject(), &component, field, glm::vec4(to), seconds,
                  std::move(options)});
}

TweenId TweenSystem::start(Running tween) {
    if (!alive(tween)) return 0;
    tween.id = nextId_++;
    // A negative delay counts as none. At clock time 10, a delay of 2 makes the tween begin at 12.
    tween.begins = engine_.time().now(tween.options.clock) + std::max(0.0f, tween.options.delay);
    // A given start value shows at once, even while the delay runs, and setting started keeps
    // advance from reading the present value over it.
    if (tween.options.from) {
        tween.from = *tween.options.from;
        tween.started = true;
        write(tween, tween.from);
    }
    // Lands now; its call waits for the update, so a call that starts it again cannot recurse.
    if (tween.seconds <= 0.0f && tween.options.delay <= 0.0f) {
        write(tween, tween.to);
        tween.landed = true;
    }
    running_.push_back(std::move(tween));
    return running_.back().id;
}

// Only marks the record and leaves the erasing to update. An id of 0 matches nothing, as ids count
// up from 1. A landed tween stopped before the next update loses its on-complete call.
void TweenSystem::stop(TweenId id) {
    for (Running& tween : running_)
        if (tween.id == id) tween.over = true;
}

void TweenSystem::stopAll(const GameObject& object) {
    for (Running& tween : running_)
        if (tween.object.get() == &object) tween.over = true;
}

// A landed tween already counts as not playing, though its call is still to come.
bool TweenSystem::playing(TweenId id) const {
    return std::any_of(running_.begin(), running_.end(), [&](const Running& tween) {
        return tween.id == id && !tween.over && !tween.landed && alive(tween);
    });
}

// The object must still be there, and so must the component unless the property is the transform's
// own. read and write dereference both without checking, so this has to be asked first.
bool TweenSystem::alive(const Running& tween) const {
    return tween.object && (tween.component || ofTransform(tween.property));
}

// Packs the value into the leading parts of a vec4, laid out as write expects it. The static casts
// hold because only rectTo makes the two RectTransform properties, and alphaTo makes GroupAlpha
// only with a CanvasGroup.
glm::vec4 TweenSystem::read(const Running& tween) const {
    const GameObject& object = *tween.object.get();
    const Transform& placed = object.transform();
    switch (tween.property) {
        case Property::Position:
            return glm::vec4(placed.position(), 0.0f);
        case Property::LocalPosition:
            return glm::vec4(placed.localPosition, 0.0f);
        case Property::Rotation:
            // In degrees, the unit rotateTo takes; write turns them back into radians.
            return glm::vec4(glm::degrees(glm::eulerAngles(placed.rotation())), 0.0f);
        case Property::LocalRotation:
            return glm::vec4(placed.localEulerAngles(), 0.0f);
        case Property::Scale:
            return glm::vec4(placed.localScale * parentScale(object), 0.0f);
        case Property::LocalScale:
            return glm::vec4(placed.localScale, 0.0f);
        case Property::AnchoredPosition:
            return glm::vec4(static_cast<RectTransform&>(*tween.component.get()).anchoredPosition, 0.0f,
                             0.0f);
        case Property::SizeDelta:
            return glm::vec4(static_cast<RectTransform&>(*tween.component.get()).sizeDelta, 0.0f, 0.0f);
        case Property::Color:
            return *colorOf(*tween.component.get());
        case Property::Alpha:
            // The one number fills all four parts, but write uses only x.
            return glm::vec4(colorOf(*tween.component.get())->a);
        case Property::GroupAlpha:
            return glm::vec4(static_cast<CanvasGroup&>(*tween.component.get()).alpha);
        case Property::Number:
            return glm::vec4(NumberField::read(*tween.component.get(), tween.field).value_or(0.0f));
    }
    return glm::vec4(0.0f);
}

void TweenSystem::write(const Running& tween, const glm::vec4& value) const {
    GameObject& object = *tween.object.get();
    const glm::vec3 vector(value);
    switch (tween.property) {
        case Property::Position:
            return object.transform().setPosition(vector);
        case Property::LocalPosition:
            object.transform().localPosition = vector;
            return;
        case Property::Rotation:
            return object.transform().setRotation(glm::quat(glm::radians(vector)));
        case Property::LocalRotation:
            return object.transform().setLocalEulerAngles(vector);
        case Property::Scale: {
            // Divides the parents out: a target of 6 under parents of 3 sets a local scale of 2.
            // An axis whose parents multiply to 0 keeps its scale, since the division would give
            // infinity or NaN.
            const glm::vec3 parents = parentScale(object);
            glm::vec3& scale = object.transform().localScale;
            for (int axis = 0; axis < 3; ++axis)
                if (parents[axis] != 0.0f) scale[axis] = vector[axis] / parents[axis];
            return;
        }
        case Property::LocalScale:
            object.transform().localScale = vector;
            return;
        case Property::AnchoredPosition:
            static_cast<RectTransform&>(*tween.component.get()).anchoredPosition = glm::vec2(value);
            return;
        case Property::SizeDelta:
            static_cast<RectTransform&>(*tween.component.get()).sizeDelta = glm::vec2(value);
            return;
        case Property::Color:
            *colorOf(*tween.component.get()) = value;
            return;
        case Property::Alpha:
            // Touches the alpha alone, so red, green and blue can change by other means meanwhile.
            colorOf(*tween.component.get())->a = value.x;
            return;
        case Property::GroupAlpha:
            static_cast<CanvasGroup&>(*tween.component.get()).alpha = value.x;
            return;
        case Property::Number:
            NumberField::write(*tween.component.get(), tween.field, value.x);
            return;
    }
}

// Legs of the tween's time it plays in all (a ping-pong round is two); 0 for ever.
double TweenSystem::legs(const TweenOptions& options) {
    if (options.loop == Loop::None) return 1.0;
    if (options.loops <= 0) return 0.0;
    // Three rounds make 3 legs when restarting and 6 in ping-pong.
    return options.loops * (options.loop == Loop::PingPong ? 2.0 : 1.0);
}

bool TweenSystem::advance(Running& tween, double now) {
    // start has already written the end value, so all that is left is to report the end and let
    // the call go out.
    if (tween.landed) return true;
    if (now < tween.begins) return false;
    if (!tween.started) {
        // Read once, when the delay is over, so changes made during the delay count and later
        // rounds start from the same value.
        tween.from = read(tween);
        tween.started = true;
    }
    if (tween.seconds <= 0.0f) {
        write(tween, tween.to);
        return true;
    }
    const TweenOptions& options = tween.options;
    const bool pingPong = options.loop == Loop::PingPong;
    // Counted in legs: begun at 10 with a time of 2, a clock of 14.5 gives 2.25, which is leg 2
    // with a share of 0.25.
    const double played = (now - tween.begins) / tween.seconds;
    const double all = legs(options);
    // An endless tween has 0 legs in all and skips this. A ping-pong plays an even number of legs,
    // so it ends where it began. Writing the exact end also covers a long frame that jumps past
    // it.
    if (all > 0.0 && played >= all) {
        write(tween, pingPong ? tween.from : tween.to);
        return true;
    }
    const double leg = std::floor(played);
    float share = static_cast<float>(played - leg);
    // Odd legs run backwards: 1.25 legs played give a share of 0.75. Turning the share before
    // easing makes the way back retrace the same curve.
    if (pingPong && static_cast<long long>(leg) % 2 == 1) share = 1.0f - share;
    write(tween, glm::mix(tween.from, tween.to, Easing::apply(options.ease, share)));
    return false;
}

void TweenSystem::update(float) {
    if (running_.empty()) return;
    std::vector<ControlEvent> completed;
    for (Running& tween : running_) {
        if (tween.over) continue;
        // Asked before advance, which reads and writes through the references. A tween whose
        // target is gone ends here and its call is dropped.
        if (!alive(tween)) {
            tween.over = true;
            continue;
        }
        if (!advance(tween, engine_.time().now(tween.options.clock))) continue;
        tween.over = true;
        // Moved out because the record is erased before the call runs.
        completed.push_back(std::move(tween.options.onComplete));
    }
    // Done before the calls, so a finished tween is already off the list when its own call starts
    // a new one.
    std::erase_if(running_, [](const Running& tween) { return tween.over; });
    // Last, as a call may start or stop tweens.
    for (const ControlEvent& event : completed) event.invoke();
}

}  // namespace engine
