/*
 * Registers render component types with the registry the caller passes in, one call for each type;
 * `ModelRenderer` is not among the types added here.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/DayLight.h"
#include "platform/render/Decal.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>();
    registry.add<DayLight>();
    registry.add<Decal>();
    registry.add<Light>();
    registry.add<MeshRenderer>();
}

}  // namespace engine
