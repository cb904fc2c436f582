#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/animation/RigBinding.h"
#include "platform/core/Component.h"

namespace engine {

class AnimatorController;

// Plays the states of a controller file (assets/controllers/NAME.json) on the
// character rig below its object: bool flags and triggers drive the
// transitions, and each state's procedural clip poses the rig's limbs by name.
class Animator : public Component {
    SNIPER_COMPONENT(Animator)

public:
    std::string controller;
    bool applyRootMotion = false;

    void reflect(FieldVisitor& v) override;
    void onCreated() override;
    void onUpdate() override;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool triggerSet(const std::string& name) const;
    // Jumps to a state at once.
    void Play(const std::string& state);
    const std::string& currentState() const { return state_; }
    float stateTime() const { return stateTime_; }

private:
    void readController(FieldVisitor& v);

    std::shared_ptr<const AnimatorController> controller_;
    // The name controller_ was read for, so only a changed name is read again.
    std::string readName_;
    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    std::string state_;
    float stateTime_ = 0.0f;
    // The state being faded out, still advancing while its weight falls.
    std::string fadingState_;
    float fadingTime_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
    RigBinding rig_;

    void takeTransition();
    void startFade(const std::string& to, float duration);
    void advance(float dt);
    float fadeWeight() const;
    void moveByRootMotion(float dt);
};

}  // namespace engine
