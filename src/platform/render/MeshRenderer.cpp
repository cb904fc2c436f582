/*
 * Limits the colour and tiling of a drawn primitive, and visits its mesh and texture names without
 * a limit.
 */
#include "platform/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::reflect(FieldVisitor& v) {
    field(v, "mesh", mesh);
    field(v, "color", color, kUnit);
    field(v, "texture", texture);
    field(v, "tiling", tiling, above(0).atMost(10000));
}

}  // namespace engine
