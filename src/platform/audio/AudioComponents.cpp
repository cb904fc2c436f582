/*
 * Adds the sound emitter type to the registry it is given.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"

namespace engine {

void registerAudioComponents(ComponentRegistry& registry) { registry.add<AudioSource>(); }

}  // namespace engine
