#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

// Marks a followed object and names the model a camera frames: the drawn meshes and models at and below
// `model` (its own object when not set).
class ModelMarker : public Component {
    SNIPER_COMPONENT(ModelMarker)

public:
    Ref<GameObject> model;

    // The height of the model's world-space bounding box; 0 when it draws nothing.
    float height() const;

    void reflect(FieldVisitor& v) override;
};

}  // namespace engine
