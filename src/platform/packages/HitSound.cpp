/*
 * Plays one random clip from a list when the component is created. spawn() builds a held object,
 * fills in the list and only then releases it, so that onCreated() finds the clips.
 */
#include "platform/packages/HitSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace engine {

void HitSound::reflect(FieldVisitor& v) { field(v, "Sounds", Sounds); }

void HitSound::onCreated() {
    if (Sounds.empty()) return;
    // The upper bound is exclusive, so the pick is a valid index; the check above rules out an
    // empty range.
    const int pick = engine().random().range(0, static_cast<int>(Sounds.size()));
    const auto& chosen = Sounds[static_cast<std::size_t>(pick)];
    if (!chosen) return;
    // Reuses a source already on the object, such as the one spawn() adds.
    AudioSource* source = gameObject().getComponent<AudioSource>();
    if (!source) source = gameObject().addComponent<AudioSource>();
    source->clip = chosen;
    source->Play();
}

GameObject& HitSound::spawn(Engine& engine, glm::vec3 position,
                            const std::vector<std::shared_ptr<AudioClip>>& sounds, GameObject* parent) {
    // Held so the clip list is in place before the creation hook plays it.
    GameObject& object = engine.createHeld("SoundHit", parent);
    object.transform().setPosition(position);
    object.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    object.addComponent<AudioSource>();
    object.addComponent<HitSound>()->Sounds = sounds;
    engine.release(object);
    return object;
}

}  // namespace engine
