/*
 * Moves an object along the children of a path at constant speed. Each frame onUpdate reads the
 * waypoints afresh, walk spends the frame's distance over as many legs as it covers, and
 * turnToward swings the object toward the next point. next_, moving_ and arrived_ carry the
 * progress between frames, and walk is what changes them when a point is reached. The lap and
 * walking helpers count on a non-empty list, which onUpdate ensures by stopping below two points.
 */
#include "platform/packages/PathMover.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

bool isOrBelow(const GameObject* object, const GameObject& ancestor) {
    for (; object; object = object->parent())
        if (object == &ancestor) return true;
    return false;
}

}  // namespace

void PathMover::reflect(FieldVisitor& v) {
    field(v, "path", path);
    if (path && path->children().size() < 2)
        v.refuse("path",
                 "needs at least 2 waypoints (its children), has " + std::to_string(path->children().size()));
    if (path && isOrBelow(path.get(), gameObject()))
        v.refuse("path", "must not be the mover or below it: its waypoints would move with it");
    field(v, "speed", speed, above(0.0).atMost(1000.0));
    field(v, "loop", loop);
    field(v, "startOnLoad", startOnLoad);
    field(v, "turnSpeed", turnSpeed, above(0.0).atMost(36000.0));
    field(v, "onArrived", onArrived);
    v.operation("StartMove", &PathMover::StartMove);
}

void PathMover::onStart() {
    if (startOnLoad) StartMove();
}

void PathMover::StartMove() {
    // After arrival the walk cannot be restarted; a walk that stopped because its path was lost
    // can, and keeps its next waypoint.
    if (!arrived_) moving_ = true;
}

std::vector<glm::vec3> PathMover::waypoints() const {
    std::vector<glm::vec3> points;
    if (!path) return points;
    for (const GameObject* point : path->children()) points.push_back(point->transform().position());
    return points;
}

float PathMover::lapLength(const std::vector<glm::vec3>& points) {
    float length = glm::distance(points.back(), points.front());
    for (std::size_t i = 1; i < points.size(); ++i) length += glm::distance(points[i - 1], points[i]);
    return length;
}

// Distance left over at a waypoint carries into the next leg, so speed does not depend on frame
// length: with 12 to walk and the target 10 away, it reaches the target and goes 2 further.
glm::vec3 PathMover::walk(glm::vec3 at, float distance, const std::vector<glm::vec3>& points) {
    while (moving_ && distance > 0.0f) {
        const glm::vec3 target = points[next_];
        const float gap = glm::distance(at, target);
        if (gap > distance) return at + (target - at) * (distance / gap);
        distance -= gap;
        at = target;
        if (next_ + 1 < points.size()) {
            ++next_;
        } else if (!loop) {
            moving_ = false;
            arrived_ = true;
        } else {
            next_ = 0;
            // Whole rounds bring it back here, so only the rest is walked.
            const float lap = lapLength(points);
            // With a lap of 40 and 90 left, 10 is walked. When all points coincide the lap is 0,
            // and dropping the distance is what ends the loop.
            distance = lap > 0.0f ? std::fmod(distance, lap) : 0.0f;
        }
    }
    return at;
}

void PathMover::turnToward(const glm::vec3& direction, float seconds) {
    // Straight up, straight down or no movement gives no heading, so the present one is kept.
    if (direction.x * direction.x + direction.z * direction.z < 1e-10f) return;
    const glm::vec3 facing = transform().forward();
    const float current = std::atan2(facing.x, facing.z);
    const float wanted = std::atan2(direction.x, direction.z);
    const float step = glm::radians(turnSpeed) * seconds;
    // The remainder picks the shorter way round: from 170 to -170 degrees the difference of -340
    // becomes 20. The clamp then limits it to this frame's step.
    const float yaw = current + std::clamp(std::remainder(wanted - current, kTwoPi), -step, step);
    transform().setRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void PathMover::onUpdate() {
    if (!moving_) return;
    const std::vector<glm::vec3> points = waypoints();
    if (points.size() < 2) {
        moving_ = false;  // the path was taken away during play
        return;
    }
    // Waypoints may have been removed since the last frame, so the index is brought back into
    // range.
    next_ = std::min(next_, points.size() - 1);
    const float seconds = engine().time().deltaTime();
    if (seconds <= 0.0f) return;
    const glm::vec3 at = walk(transform().position(), speed * seconds, points);
    transform().setPosition(at);
    // The position is set and arrived_ is true before the event fires, so its handlers see the
    // finished walk.
    if (moving_)
        turnToward(points[next_] - at, seconds);
    else
        onArrived.invoke();  // a walk stops only at the end of a path walked once
}

}  // namespace engine
