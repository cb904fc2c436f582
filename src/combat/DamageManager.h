#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/Slider.h"

// The hit points of a shootable or attackable body. Hit zones and contact relays
// feed it; on the frame after its hit points run out it swaps the living body
// for a dead-body copy, applies the level rules of its tag and reports the kill.
class DamageManager : public engine::Component {
    SNIPER_COMPONENT(DamageManager)

public:
    std::vector<std::shared_ptr<const engine::Prefab>> deadbody;
    float DeadBodyLifeTime = 60.0f;
    int hp = 100;
    int GiveScore = 10;
    bool IsPlayer = false;
    engine::Ref<engine::Slider> Healbar;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

    virtual void AfterDead(int suffix);
    // Each form returns whether the receiver is dead after the call.
    virtual bool ApplyDamage(int damage, engine::GameObject* hit);
    virtual bool ApplyDamage(int damage, const glm::vec3& velosity, engine::GameObject* hit, float distance);
    virtual bool ApplyDamage(int damage, const glm::vec3& velosity, engine::GameObject* hit, float distance,
                             int suffix);

    void Dead(int suffix);
    void CopyTransformsRecurse(engine::GameObject& src, engine::GameObject& dst);

private:
    // What one form of ApplyDamage carries beyond the damage and the hit object.
    struct Intake {
        engine::GameObject* hit = nullptr;
        std::optional<glm::vec3> velocity;
        std::optional<float> distance;
        std::optional<int> suffix;
    };

    bool takeDamage(int damage, const Intake& intake);
    bool opponent() const;
    bool protectedCharacter() const;
    void spawnDeadBody();
    void applyLevelRules();
    void replayKill(bool winningKill, int suffix);
    void countOpponent();
    void failLevel();
    void strikeLimb(engine::GameObject& limb);

    float distancedamage = 0.0f;
    int deadsuffix = 0;
    glm::vec3 hitvelocity{0.0f};
    engine::Ref<engine::GameObject> hitobject;
};
