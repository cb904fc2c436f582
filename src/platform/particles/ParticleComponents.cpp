/*
 * Adds the particle emitter, the one component type registered here, to the given registry.
 */
#include "platform/particles/ParticleComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/particles/ParticleEmitter.h"

namespace engine {

void registerParticleComponents(ComponentRegistry& registry) { registry.add<ParticleEmitter>(); }

}  // namespace engine
