#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/SceneLoader.h"
#include "platform/packages/Bullet.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

// What a bullet hits: the kit calls OnHit on the receiver of the collider the
// ray struck. The base handling spawns the hit effect at the hit point, or the
// bullet's when the receiver names none.
class HitReceiver : public Component {
public:
    int Suffix = 0;
    std::vector<std::shared_ptr<AudioClip>> Sounds;
    std::shared_ptr<const Prefab> ParticleHit;

    void reflect(FieldVisitor& v) override;
    virtual void OnHit(const RaycastHit& hit, const Bullet& bullet);
    // A head zone earns the shooter the head-shot confirmation.
    virtual bool headZone() const { return false; }

    // An effect at the hit point facing out of the struck surface, removed after `lifetime`.
    static GameObject& spawnEffect(Engine& engine, const std::shared_ptr<const Prefab>& effect,
                                   const RaycastHit& hit, float lifetime);
    // The same, left to end itself.
    static GameObject& placeEffect(Engine& engine, const std::shared_ptr<const Prefab>& effect,
                                   const RaycastHit& hit);

protected:
    HitReceiver() = default;
    // The kit's own hit handling.
    void baseHit(const RaycastHit& hit, const Bullet& bullet);
};

}  // namespace engine
