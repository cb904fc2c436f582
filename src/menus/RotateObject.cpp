/*
 * Listens to the pointer events on its own object and turns another object, whatToRotate. A press
 * records the pointer and its position, drags are measured from that position, and the release of
 * the same pointer ends the turn.
 */
#include "menus/RotateObject.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Limits.h"
#include "platform/ui/PointerEvents.h"

namespace {
// A pointer this close to where it pressed has no direction yet.
constexpr float kStillPixels = 0.5f;
}  // namespace

void RotateObject::reflect(engine::FieldVisitor& v) {
    engine::field(v, "whatToRotate", whatToRotate);
    engine::field(v, "smoothing", smoothing, engine::above(0.0).atMost(1.0e6));
    v.operation("SetWhatToRotate", &RotateObject::SetWhatToRotate);
}

void RotateObject::SetWhatToRotate(engine::GameObject* model) { whatToRotate = model; }

void RotateObject::onCreated() {
    direction = glm::vec2(0.0f);
    touched = false;
}

void RotateObject::onStart() {
    engine::PointerEvents* events = gameObject().getComponent<engine::PointerEvents>();
    if (!events) return;
    // The listeners are held by the events object, so they keep Refs and check both ends before
    // use.
    engine::Ref<RotateObject> self(this);
    engine::Ref<engine::PointerEvents> from(events);
    events->onPointerDown.addListener([self, from] {
        if (self.get() && from.get()) self->pointerDown(from->lastPointerId(), from->lastPosition());
    });
    events->onDrag.addListener([self, from] {
        if (self.get() && from.get()) self->drag(from->lastPointerId(), from->lastPosition());
    });
    events->onPointerUp.addListener([self, from] {
        if (self.get() && from.get()) self->pointerUp(from->lastPointerId());
    });
}

void RotateObject::pointerDown(int pointer, const glm::vec2& at) {
    if (touched) return;
    touched = true;
    pointerID = pointer;
    origin = at;
}

void RotateObject::drag(int pointer, const glm::vec2& at) {
    if (!touched || pointer != pointerID) return;
    const glm::vec2 offset = at - origin;
    // Normalizing a zero offset would divide by zero, and so would a zero smoothing below; the
    // negated test also stops NaN.
    if (glm::length(offset) < kStillPixels || !(smoothing > 0.0f)) return;
    direction = glm::normalize(offset);
    engine::GameObject* model = whatToRotate.get();
    if (!model) return;
    // Distance has no effect, just direction: an offset of (30, 40) normalizes to (0.6, 0.8), and
    // smoothing 2 gives -0.3 degrees.
    const float degrees = -(direction.x / smoothing);
    engine::Transform& placed = model->transform();
    // The new turn is multiplied on the left, which keeps the axis the world's up even when the
    // model is tilted.
    placed.setRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * placed.rotation());
}

void RotateObject::pointerUp(int pointer) {
    if (!touched || pointer != pointerID) return;
    direction = glm::vec2(0.0f);
    touched = false;
}
