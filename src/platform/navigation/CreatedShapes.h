#pragma once

namespace engine {

struct NavGeometry;

// A component that places solid children only when it is created names their shapes ahead, so a scene
// still held already has the navigation geometry it will have once released.
class CreatedShapes {
public:
    virtual ~CreatedShapes() = default;
    // The boxes of the colliders the created hook places, in world space and in the order it places them.
    virtual void addCreatedShapes(NavGeometry& geometry) const = 0;
};

}  // namespace engine
