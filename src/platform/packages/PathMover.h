#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ControlEvent.h"

namespace engine {

// Walks its object along a path drawn in the scene: the children of `path`, in order, are the
// waypoints. Each leg is a straight line between two points, so the height follows each point's
// ground; the object turns toward where it is heading at `turnSpeed` degrees a second, upright.
// It starts on its first frame with `startOnLoad`, or when StartMove is called, heading first for
// the first point from wherever it stands. A `loop` path goes back to its first point for ever; a
// path walked once stops on its last point and fires `onArrived`. Runs on the scaled clock.
class PathMover : public Component {
    SNIPER_COMPONENT(PathMover)

public:
    Ref<GameObject> path;
    float speed = 2.0f;  // metres a second
    bool loop = false;
    bool startOnLoad = false;
    float turnSpeed = 360.0f;
    ControlEvent onArrived;

    void reflect(FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

    // Sets off; while it walks, or once a path walked once is done, it changes nothing.
    void StartMove();
    bool moving() const { return moving_; }
    bool arrived() const { return arrived_; }

private:
    std::vector<glm::vec3> waypoints() const;
    // Walks `distance` metres from `at` toward the next points; returns where it ends.
    glm::vec3 walk(glm::vec3 at, float distance, const std::vector<glm::vec3>& points);
    // The length of one round of a loop, back to the first point.
    static float lapLength(const std::vector<glm::vec3>& points);
    void turnToward(const glm::vec3& direction, float seconds);

    std::size_t next_ = 0;  // the waypoint it is heading for
    bool moving_ = false;
    bool arrived_ = false;
};

}  // namespace engine
