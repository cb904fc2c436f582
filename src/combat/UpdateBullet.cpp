#include "combat/UpdateBullet.h"

#include <string>

#include "platform/core/ClassWideState.h"
#include "platform/core/GameObject.h"

engine::Ref<UpdateBullet> UpdateBullet::instence;

void UpdateBullet::resetClassWideState() { instence = nullptr; }

namespace {
const engine::ClassWideState::Owner kClassWideState(&UpdateBullet::resetClassWideState);
}  // namespace

void UpdateBullet::onCreated() {
    if (!instence) instence = this;
}

void UpdateBullet::onStart() { label(); }

// Taken on first use as well: the gun may report its clip before this
// component's own first frame has come round.
engine::Text* UpdateBullet::label() {
    if (!BulleText) BulleText = gameObject().getComponent<engine::Text>();
    return BulleText.get();
}

// Shows one more than the rounds left, as the label always has.
void UpdateBullet::RemainingBullet(int clip, int clipSize) {
    if (engine::Text* text = label())
        text->text = std::to_string(clip + 1) + " / " + std::to_string(clipSize);
}
