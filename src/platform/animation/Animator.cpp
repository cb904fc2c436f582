/*
 * Runs a state machine that poses a character rig each frame. Creation seeds the controller's
 * parameters with false, enters its default state and binds the rig. Each update then takes at
 * most one transition, advances the clocks, samples the playing clip, mixes in the outgoing one
 * while a fade lasts, and applies the result. Setting a flag, a trigger or a state touches stored
 * values, not the rig, so it shows at the next update. Without a loaded controller, updates do
 * nothing.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/PoseClip.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"

namespace engine {

namespace {

using Flags = std::map<std::string, bool>;

// A name found among the triggers is judged by its set state alone; c.value is not read, which
// works because the controller reader refuses triggers waiting for false. A name in neither map
// fails the condition.
bool conditionsHold(const std::vector<AnimatorController::Condition>& conditions, const Flags& bools,
                    const Flags& triggers) {
    return std::all_of(conditions.begin(), conditions.end(), [&](const AnimatorController::Condition& c) {
        if (const auto trigger = triggers.find(c.parameter); trigger != triggers.end())
            return trigger->second;
        const auto flag = bools.find(c.parameter);
        return flag != bools.end() && flag->second == c.value;
    });
}

}  // namespace

void Animator::reflect(FieldVisitor& v) {
    field(v, "controller", controller);
    field(v, "applyRootMotion", applyRootMotion);
    readController(v);
}

// Read with the fields, so a missing or broken file is that field's error at load and in
// the asset check, not a failure half-way through releasing a scene.
void Animator::readController(FieldVisitor& v) {
    if (controller == readName_) return;
    // Remembered before loading, so a name that failed is not read again here until it changes;
    // controller_ stays null for it.
    readName_ = controller;
    controller_ = nullptr;
    if (controller.empty()) return;
    try {
        controller_ = AnimatorController::load(engine().loader().assetRoot(), controller);
    } catch (const LoadError& error) {
        v.refuse("controller", error.what());
    }
}

// An animator with no controller named poses nothing and ignores its parameters.
void Animator::onCreated() {
    if (controller.empty()) return;
    // Loads when reading the fields left no controller or the name has changed since. A LoadError
    // thrown here goes to the caller.
    if (!controller_ || readName_ != controller)
        controller_ = AnimatorController::load(engine().loader().assetRoot(), controller);
    for (const auto& [name, kind] : controller_->parameters)
        (kind == AnimatorController::ParameterKind::Bool ? bools_ : triggers_)[name] = false;
    state_ = controller_->defaultState;
    stateTime_ = 0.0f;
    rig_.bind(gameObject());
}

void Animator::onUpdate() {
    if (!controller_) return;
    const float dt = engine().time().deltaTime();
    // Transitions come before the clocks, so a new state already gets this frame's dt: with dt
    // 0.05, a 0.2 s fade starts at weight 0.25.
    takeTransition();
    advance(dt);
    const AnimatorController::State& current = controller_->states.at(state_);
    PoseClip::Pose pose = PoseClip::sample(current.clip, stateTime_, current.loop);
    if (!fadingState_.empty()) {
        const AnimatorController::State& fading = controller_->states.at(fadingState_);
        pose = PoseClip::blend(PoseClip::sample(fading.clip, fadingTime_, fading.loop), pose, fadeWeight());
        // Cleared after the blend at full weight, so the last fade frame already shows the new
        // state alone.
        if (fadeElapsed_ >= fadeDuration_) fadingState_.clear();
    }
    rig_.apply(pose);
    if (applyRootMotion) moveByRootMotion(dt);
}

void Animator::SetBool(const std::string& name, bool value) {
    // Undeclared names, and names declared as triggers, are ignored rather than added.
    if (const auto it = bools_.find(name); it != bools_.end()) it->second = value;
}

bool Animator::GetBool(const std::string& name) const {
    const auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) {
    if (const auto it = triggers_.find(name); it != triggers_.end()) it->second = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (const auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}

bool Animator::triggerSet(const std::string& name) const {
    const auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

void Animator::Play(const std::string& state) {
    if (!controller_ || !controller_->states.contains(state)) return;
    state_ = state;
    stateTime_ = 0.0f;
    fadingState_.clear();
}

// One transition a frame: those from "Any" first, then the current state's, in file order.
// "Any" never re-enters the state already playing, or a held flag would restart it each frame.
void Animator::takeTransition() {
    for (const bool fromAny : {true, false}) {
        for (const AnimatorController::Transition& t : controller_->transitions) {
            const bool matches = fromAny ? t.from == "Any" && t.to != state_ : t.from == state_;
            if (!matches || !conditionsHold(t.conditions, bools_, triggers_)) continue;
            // Uses up the triggers that fired. For a bool name ResetTrigger finds nothing, so
            // flags stay as set.
            for (const AnimatorController::Condition& c : t.conditions) ResetTrigger(c.parameter);
            startFade(t.to, t.duration);
            return;
        }
    }
}

void Animator::startFade(const std::string& to, float duration) {
    // state_ and stateTime_ must be copied before they are overwritten below. A zero duration
    // leaves no fading state, which makes a hard cut; a transition during a fade drops the older
    // outgoing state.
    fadingState_ = duration > 0.0f ? state_ : std::string();
    fadingTime_ = stateTime_;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = duration;
    state_ = to;
    stateTime_ = 0.0f;
}

void Animator::advance(float dt) {
    stateTime_ += dt * controller_->states.at(state_).speed;
    if (fadingState_.empty()) return;
    fadingTime_ += dt * controller_->states.at(fadingState_).speed;
    fadeElapsed_ += dt;
}

float Animator::fadeWeight() const {
    return fadeDuration_ > 0.0f ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
}

// The feet carry the body at the clip's pace, shared between the two states while fading.
void Animator::moveByRootMotion(float dt) {
    const AnimatorController::State& current = controller_->states.at(state_);
    float pace = PoseClip::pace(current.clip) * current.speed;
    if (!fadingState_.empty()) {
        const AnimatorController::State& fading = controller_->states.at(fadingState_);
        // Halfway from walk to run at speed 1, paces 1.4 and 3.5 mix to 2.45 units per second.
        pace = glm::mix(PoseClip::pace(fading.clip) * fading.speed, pace, fadeWeight());
    }
    if (pace > 0.0f) transform().translate(transform().forward() * pace * dt);
}

}  // namespace engine
