#include "platform/packages/ShooterInput.h"

#include "platform/core/Engine.h"

namespace engine {

void ShooterInput::reflect(FieldVisitor& v) {
    field(v, "gun", gun);
    v.operation("ScopeButton", [this] { ScopeButton(); });
}

void ShooterInput::ScopeButton() {
    if (gun) gun->ToggleScope();
    if (GameObject* controller = engine().findWithTag("GameController"))
        controller->sendMessage("ZoomButton");
}

void ShooterInput::ZoomSlider(int target) {
    ScopeGun* rifle = gun.get();
    const int step = target > zoomIndex_ ? 1 : -1;
    for (int level = zoomIndex_; level != target; level += step)
        if (rifle) rifle->ZoomAdjust(step);
    zoomIndex_ = target;
}

}  // namespace engine
