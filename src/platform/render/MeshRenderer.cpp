#include "platform/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::reflect(FieldVisitor& v) {
    field(v, "mesh", mesh);
    field(v, "color", color);
    field(v, "texture", texture);
    field(v, "tiling", tiling);
}

}  // namespace engine
