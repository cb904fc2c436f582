/*
 * Limits a light's colour and intensity, and finds the first enabled light, or null when there is
 * none.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"

namespace engine {

void Light::reflect(FieldVisitor& v) {
    field(v, "color", color, kUnit);
    field(v, "intensity", intensity, within(0, 100));
}

Light* Light::first(Engine& engine) {
    for (Light* light : engine.findObjectsOfType<Light>())
        if (light->enabled()) return light;
    return nullptr;
}

}  // namespace engine
