#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

// An outline `width` pixels wide drawn around every mesh and model at and below its object, switched at
// run time by EnableHighlight / DisableHighlight (or the `highlighted` field). Only the desktop window draws
// it; elsewhere the state is all there is.
class Highlight : public Component {
    SNIPER_COMPONENT(Highlight)

public:
    glm::vec4 color{1.0f, 0.85f, 0.1f, 1.0f};
    float width = 3.0f;
    bool highlighted = true;

    void EnableHighlight() { highlighted = true; }
    void DisableHighlight() { highlighted = false; }
    // Whether the renderer outlines it this frame.
    bool shown() const { return highlighted && isActiveAndEnabled(); }

    void reflect(FieldVisitor& v) override;
};

}  // namespace engine
