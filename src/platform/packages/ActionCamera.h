#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

class Camera;
class GameObject;

// The kill replay of the shooting kit. Play() shows its own camera in place of
// the player's with the canvases and GUI hidden: it rides behind the last shot
// from the muzzle to the target in slow motion, holds on the look-at object a
// moment, then hands the view and the time scale back. Its motion runs on the unscaled clock and stops while
// the game is paused, and a pause shows the canvases and GUI again (the pause panel over the held frame);
// it never unpauses a paused game. While no replay runs it keeps facing its look-at object.
class ActionCamera : public Component {
    SNIPER_COMPONENT(ActionCamera)

public:
    Ref<GameObject> lookAt;
    float slowMotionScale = 0.2f;
    float flightSeconds = 1.4f;
    float holdSeconds = 1.2f;
    float followDistance = 1.1f;  // behind the bullet
    float sideOffset = 0.5f;
    float pullBack = 2.0f;  // how much farther the camera stands at the end of the hold
    float fieldOfView = 40.0f;
    bool playOnHeadShot = false;
    // Shown flying along the shot while the replay follows it.
    Ref<GameObject> bulletModel;

    void reflect(FieldVisitor& v) override;
    void onCreated() override;
    void onLateUpdate() override;
    void onDisable() override;

    // Remembers a shot that struck a receiver; the next replay follows it.
    void trackShot(const glm::vec3& from, const glm::vec3& to);
    void Play();
    bool isPlaying() const { return playing_; }

    // The first action camera on an active object, if any.
    static ActionCamera* find(Engine& engine);
    static bool anyPlaying(Engine& engine);

private:
    Camera& view();
    void followTimeScale();
    void restoreTimeScale();
    void launchBullet();
    void fly(float progress);
    void hold(float progress);
    void finish();
    glm::vec3 target() const;
    glm::vec3 direction() const;
    glm::vec3 side() const;

    bool playing_ = false;
    bool shotTracked_ = false;
    float elapsed_ = 0.0f;
    glm::vec3 from_{0.0f};
    glm::vec3 to_{0.0f, 0.0f, 1.0f};
    glm::vec3 flightEnd_{0.0f};
    float baseScale_ = 1.0f;     // the scale to give back
    float appliedScale_ = 1.0f;  // the scale this replay last set or saw
};

}  // namespace engine
