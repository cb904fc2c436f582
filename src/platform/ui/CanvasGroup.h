#pragma once

#include "platform/core/Component.h"

namespace engine {

// Settings shared by a canvas object and everything below it: alpha multiplies
// their colours, a non-interactable group refuses presses on its controls, and
// a group that does not block raycasts lets presses through to what lies
// beneath. Nested groups combine.
class CanvasGroup : public Component {
    SNIPER_COMPONENT(CanvasGroup)

public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void reflect(FieldVisitor& v) override;

    // The enabled groups on the object and its ancestors, combined.
    static float alphaOf(const GameObject& object);
    static bool interactableAt(const GameObject& object);
    static bool blocksRaycastsAt(const GameObject& object);
};

}  // namespace engine
