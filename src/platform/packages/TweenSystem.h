#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ControlEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Service.h"
#include "platform/core/Time.h"
#include "platform/packages/Easing.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class RectTransform;

enum class Space : std::uint8_t { World, Local };
// What a tween does at its end: stop there, start over, or turn back.
enum class Loop : std::uint8_t { None, Restart, PingPong };

struct TweenOptions {
    Ease ease = Ease::Linear;
    Loop loop = Loop::None;
    // Rounds a loop plays (a ping-pong round goes there and back); 0 plays for ever.
    int loops = 0;
    float delay = 0.0f;
    Clock clock = Clock::Scaled;
    // Where to start instead of the present value; set the moment the tween is made.
    std::optional<glm::vec4> from;
    // Fires once, when the last round ends; a stopped tween or one whose object died never fires it.
    ControlEvent onComplete;

    // Adds a call of a component's operation to onComplete.
    TweenOptions& then(GameObject& target, std::string component, std::string operation);
};

// 0 names no tween.
using TweenId = std::uint64_t;

// Moves values from where they are to where they are asked to go, over time, on
// an easing curve. A tween reads its start value when its delay ends, belongs to
// the object it changes and ends without a call when that object dies. A time of
// zero or less lands on the end value at once (or when the delay ends); its
// on-complete call comes with the next update. Everything is computed from the
// clock, so a run repeats exactly.
class TweenSystem : public Service {
public:
    explicit TweenSystem(Engine& engine) : engine_(engine) {}

    TweenId moveTo(GameObject& object, const glm::vec3& to, float seconds, Space space,
                   TweenOptions options = {});
    // Euler degrees; each angle moves on its own, so a turn may go past half a circle.
    TweenId rotateTo(GameObject& object, const glm::vec3& degrees, float seconds, Space space,
                     TweenOptions options = {});
    // A world scale is the product of the scales up the chain, as if nothing were turned.
    TweenId scaleTo(GameObject& object, const glm::vec3& to, float seconds, Space space,
                    TweenOptions options = {});
    TweenId anchorTo(RectTransform& rect, const glm::vec2& to, float seconds, TweenOptions options = {});
    TweenId sizeTo(RectTransform& rect, const glm::vec2& to, float seconds, TweenOptions options = {});
    // The object's Image, else its Text; 0 when it has neither.
    TweenId colorTo(GameObject& object, const glm::vec4& to, float seconds, TweenOptions options = {});
    // The object's CanvasGroup, else the alpha of its Image or Text; 0 when it has none.
    TweenId alphaTo(GameObject& object, float to, float seconds, TweenOptions options = {});
    // A whole or decimal number the component declares in reflect(); 0 when it declares none of that name.
    TweenId numberTo(Component& component, const std::string& field, float to, float seconds,
                     TweenOptions options = {});

    // Ends a tween where it is, without its on-complete call.
    void stop(TweenId id);
    void stopAll(const GameObject& object);
    bool playing(TweenId id) const;

    // The engine calls it after the every-frame hooks.
    void update(float seconds) override;

private:
    // The transform's own come first.
    enum class Property : std::uint8_t {
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        Scale,
        LocalScale,
        AnchoredPosition,
        SizeDelta,
        Color,
        Alpha,
        GroupAlpha,
        Number,
    };
    struct Running {
        Property property;
        Ref<GameObject> object;
        Ref<Component> component;  // the one whose value moves, for all but the transform's
        std::string field;
        glm::vec4 to;
        float seconds;
        TweenOptions options;
        TweenId id = 0;
        double begins = 0.0;
        glm::vec4 from{0.0f};
        bool started = false;
        bool landed = false;  // a zero time put it on its end; it completes with the next update
        bool over = false;
    };

    // An anchored position or size of a UI element.
    TweenId rectTo(Property property, RectTransform& rect, const glm::vec2& to, float seconds,
                   TweenOptions options);
    // A move, turn or scale of an object, in the world or its parent's frame.
    TweenId placementTo(Property world, Property local, GameObject& object, const glm::vec3& to,
                        float seconds, Space space, TweenOptions options);
    static bool ofTransform(Property property) { return property <= Property::LocalScale; }
    TweenId start(Running tween);
    bool alive(const Running& tween) const;
    glm::vec4 read(const Running& tween) const;
    void write(const Running& tween, const glm::vec4& value) const;
    static double legs(const TweenOptions& options);
    // True once the tween has played its last round.
    bool advance(Running& tween, double now);

    Engine& engine_;
    std::vector<Running> running_;
    TweenId nextId_ = 1;
};

}  // namespace engine
