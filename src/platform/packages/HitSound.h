#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

class GameObject;

// The sound of a bullet striking something: plays one of its clips, picked at
// random, on the object's audio source as soon as it is created.
class HitSound : public Component {
    SNIPER_COMPONENT(HitSound)

public:
    std::vector<std::shared_ptr<AudioClip>> Sounds;

    void reflect(FieldVisitor& v) override;
    void onCreated() override;

    // Builds a "SoundHit" object at a world position with no rotation; the
    // caller decides when it goes away.
    static GameObject& spawn(Engine& engine, glm::vec3 position,
                             const std::vector<std::shared_ptr<AudioClip>>& sounds,
                             GameObject* parent = nullptr);
};

}  // namespace engine
