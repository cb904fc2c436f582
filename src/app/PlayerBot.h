#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {
class Camera;
class Engine;
class GameObject;
class ScopeGun;
class ShooterInput;
}  // namespace engine

// Plays a level the way a person at the mouse does, through the engine's input
// router only: it looks at the screen (where the living opponents it can see
// are drawn), reacts no sooner than a human would after one shows, moves the
// mouse no faster than a hand can, opens the scope with the right button, zooms
// with wheel notches and fires with clicks. A swaying scope is steadied as a
// person does: the hold-breath key goes down once the target is near, and the
// click waits until the breath has been held a moment; the key comes up after
// the shot, or when the breath runs out. It takes the poll hook over like an
// input script (calling the one it found first) and hands it back when it ends.
class PlayerBot {
public:
    struct Limits {
        double reactionSeconds = 0.3;
        float countsPerSecond = 3000.0f;
        double secondsBetweenClicks = 0.25;
        double secondsBetweenNotches = 0.12;
        // How long a held breath takes to steady the view.
        double steadySeconds = 0.6;
    };

    explicit PlayerBot(engine::Engine& engine) : PlayerBot(engine, Limits{}) {}
    PlayerBot(engine::Engine& engine, Limits limits);
    ~PlayerBot();
    PlayerBot(const PlayerBot&) = delete;
    PlayerBot& operator=(const PlayerBot&) = delete;

    // Where a world point is drawn through a camera, in pixels of a screen of
    // `size` from the top left; nothing when it is behind the eye or off screen.
    static std::optional<glm::vec2> onScreen(const engine::Camera& camera, const glm::vec3& point,
                                             const glm::vec2& size);

    // The mouse counts that bring a point drawn at `at` under the cross-hair.
    static glm::vec2 countsToward(const glm::vec2& at, const engine::Camera& camera,
                                  const engine::ShooterInput& rig, const glm::vec2& size);

    int shotsFired() const { return shots_; }
    int breathsHeld() const { return breaths_; }
    // The most mouse counts sent in any one frame, over that frame's time.
    float fastestCountsPerSecond() const { return fastest_; }

private:
    // An opponent as the player sees it: where its chest is drawn (window
    // pixels from the top left) and how wide it looks there.
    struct Sighting {
        engine::Ref<engine::GameObject> body;
        glm::vec2 at;
        float radius;
    };
    struct Seen {
        engine::Ref<engine::GameObject> body;
        double since;
    };

    void poll();
    void play(double now, float seconds);
    std::vector<Sighting> look(const engine::Camera& camera) const;
    std::optional<Sighting> project(const engine::Camera& camera, engine::GameObject& body) const;
    bool inSight(const engine::Camera& camera, const engine::GameObject& body, const glm::vec3& point) const;
    void remember(const std::vector<Sighting>& sightings, double now);
    const Sighting* choose(const std::vector<Sighting>& sightings, double now);
    void engage(const Sighting& target, engine::ShooterInput& rig, engine::ScopeGun& gun, double now,
                float seconds);
    void search(engine::ShooterInput& rig, engine::ScopeGun* gun, double now, float seconds);
    void turnBy(const glm::vec2& counts, float seconds);
    void click(bool right, double now);
    void holdBreath(bool down, double now);
    bool steady(const engine::ScopeGun& gun, double now) const;
    glm::vec2 screen() const;

    engine::Engine& engine_;
    Limits limits_;
    std::function<void()> previousPoll_;
    std::vector<Seen> seen_;
    engine::Ref<engine::GameObject> target_;
    std::optional<bool> releaseNext_;  // the button pressed last frame: true for right
    double lastPoll_ = -1.0;
    double lastClick_ = -1e9;
    double lastNotch_ = -1e9;
    double lostSince_ = -1.0;
    bool breathHeld_ = false;
    double breathSince_ = 0.0;
    float sweep_ = 1.0f;
    float lastYaw_ = 0.0f;
    int shots_ = 0;
    int breaths_ = 0;
    float fastest_ = 0.0f;
};
