#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"

namespace engine {

class ParticleEmitter;

// Moves every active emitter's particles once a frame. Headless runs simulate
// and count the same particles the window draws.
class ParticleSystem : public Service {
public:
    void add(ParticleEmitter& emitter);
    void remove(ParticleEmitter& emitter);

    // The engine calls it after the every-frame hooks with the scaled frame time.
    void update(float seconds) override;

    std::vector<ParticleEmitter*> emitters() const;
    int liveCount() const;

private:
    std::vector<Ref<ParticleEmitter>> emitters_;
};

}  // namespace engine
