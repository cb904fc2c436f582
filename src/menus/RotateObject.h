#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {
class PointerEvents;
}

// Turns a model while one pointer drags on this screen area (the PointerEvents on its object): each drag
// event turns it about the world's up axis by at most 1 / smoothing degrees, the side of the press point
// the pointer is on giving the direction. Only the pointer that pressed first is followed.
class RotateObject : public engine::Component {
    SNIPER_COMPONENT(RotateObject)

public:
    engine::Ref<engine::GameObject> whatToRotate;
    float smoothing = 1.0f;

    void reflect(engine::FieldVisitor& v) override;
    void onCreated() override;
    void onStart() override;

    void SetWhatToRotate(engine::GameObject* model);
    void pointerDown(int pointer, const glm::vec2& at);
    void drag(int pointer, const glm::vec2& at);
    void pointerUp(int pointer);

private:
    glm::vec2 origin{0.0f};
    glm::vec2 direction{0.0f};
    bool touched = false;
    int pointerID = 0;
};
