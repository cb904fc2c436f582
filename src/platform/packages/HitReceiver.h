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
// ray struck. The base handling spawns the hit effect at the hit point.
class HitReceiver : public Component {
public:
    int Suffix = 0;
    std::vector<std::shared_ptr<AudioClip>> Sounds;
    std::shared_ptr<const Prefab> ParticleHit;

    void reflect(FieldVisitor& v) override;
    virtual void OnHit(const RaycastHit& hit, const Bullet& bullet);

protected:
    HitReceiver() = default;
    // The kit's own hit handling.
    void baseHit(const RaycastHit& hit, const Bullet& bullet);
};

}  // namespace engine
