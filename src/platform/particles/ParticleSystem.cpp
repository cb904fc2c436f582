/*
 * Keeps the list of enabled emitters and steps each one once per update. Emitters add and remove
 * themselves as they are enabled and disabled, and references that have died are swept out before
 * stepping.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>

#include "platform/particles/ParticleEmitter.h"

namespace engine {

void ParticleSystem::add(ParticleEmitter& emitter) {
    // A second entry would simulate the emitter twice per frame.
    if (std::find(emitters_.begin(), emitters_.end(), &emitter) == emitters_.end())
        emitters_.emplace_back(&emitter);
}

void ParticleSystem::remove(ParticleEmitter& emitter) {
    std::erase_if(emitters_, [&emitter](const Ref<ParticleEmitter>& e) { return !e || e == &emitter; });
}

void ParticleSystem::update(float seconds) {
    std::erase_if(emitters_, [](const Ref<ParticleEmitter>& e) { return !e; });
    // Walks the copy that emitters() builds, so changes to emitters_ cannot upset the loop.
    for (ParticleEmitter* emitter : emitters()) emitter->simulate(seconds);
}

std::vector<ParticleEmitter*> ParticleSystem::emitters() const {
    std::vector<ParticleEmitter*> live;
    for (const Ref<ParticleEmitter>& emitter : emitters_)
        if (ParticleEmitter* e = emitter.get()) live.push_back(e);
    return live;
}

int ParticleSystem::liveCount() const {
    int total = 0;
    for (ParticleEmitter* emitter : emitters()) total += emitter->liveCount();
    return total;
}

}  // namespace engine
