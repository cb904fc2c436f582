/*
 * Registers the clip player and the controller-driven animator with the registry it is given.
 */
#include "platform/animation/AnimationComponents.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/ComponentRegistry.h"

namespace engine {

void registerAnimationComponents(ComponentRegistry& registry) {
    registry.add<Animation>();
    registry.add<Animator>();
}

}  // namespace engine
