/*
 * Fills one component registry by passing it to a registration function for each area: first the
 * ones in the engine namespace, from animation to packages, then the game's own, from profile to
 * menus. Nothing is returned or kept here; the caller owns the registry and finds the result in
 * it.
 */
#include "app/GameComponents.h"

#include "camera/CameraComponents.h"
#include "combat/CombatComponents.h"
#include "level/LevelComponents.h"
#include "menus/MenuComponents.h"
#include "missions/MissionComponents.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/packages/PackageComponents.h"
#include "platform/particles/ParticleComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "profile/ProfileComponents.h"

// Each area lists its own components; a new area adds its call here.
void registerGameComponents(engine::ComponentRegistry& registry) {
    engine::registerAnimationComponents(registry);
    engine::registerAudioComponents(registry);
    engine::registerPhysicsComponents(registry);
    engine::registerNavigationComponents(registry);
    engine::registerRenderComponents(registry);
    engine::registerParticleComponents(registry);
    engine::registerUiComponents(registry);
    engine::registerPackageComponents(registry);
    // From here on the calls are to functions outside the engine namespace, so this is where the
    // game's own areas are listed.
    registerProfileComponents(registry);
    registerMissionComponents(registry);
    registerLevelComponents(registry);
    registerCombatComponents(registry);
    registerCameraComponents(registry);
    registerMenuComponents(registry);
}
