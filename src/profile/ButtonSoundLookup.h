#pragma once

#include "platform/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

// The click-sound lookup every screen repeats when it becomes active.
class ButtonSoundLookup {
public:
    bool IsSFXAvailable = false;
    engine::Ref<engine::GameObject> SFX;

    void lookUp(engine::Engine& engine);
    void playButton() const;
};
