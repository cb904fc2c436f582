#pragma once

#include "platform/core/Component.h"

// Keeps a character turned toward the main camera until a protected character dies.
// The camera is looked up again whenever the one held is missing or hidden.
class LockAtPlayer : public engine::Component {
    SNIPER_COMPONENT(LockAtPlayer)

public:
    // Set when a protected character dies; stops every instance from turning.
    static bool Died;
    // Puts the class-wide values back as a fresh launch finds them.
    static void resetClassWideState();

    engine::Ref<engine::GameObject> camra;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onFixedUpdate() override;

private:
    engine::GameObject* currentCamera();
};
