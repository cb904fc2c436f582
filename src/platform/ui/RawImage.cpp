/*
 * Lists the canvas image's fields for reflection; the camera is the one marked optional.
 */
#include "platform/ui/RawImage.h"

namespace engine {

void RawImage::reflect(FieldVisitor& v) {
    field(v, "texture", texture);
    field(v, "color", color, kUnit);
    field(v, "uvRect", uvRect);
    field(v, "raycastTarget", raycastTarget);
    field(v, "camera", camera, Need::Optional);
}

}  // namespace engine
