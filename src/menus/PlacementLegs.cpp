/*
 * Passes the shared leg fields to a field visitor with their limits. A derived type that overrides
 * reflect must call this one too, or these fields go unvisited.
 */
#include "menus/PlacementLegs.h"

#include "platform/core/Limits.h"

void PlacementLegs::reflect(engine::FieldVisitor& v) {
    using engine::field;
    field(v, "xNew", xNew, engine::kMetres);
    field(v, "yNew", yNew, engine::kMetres);
    field(v, "zNew", zNew, engine::kMetres);
    field(v, "xNewRot", xNewRot, engine::within(-3600.0, 3600.0));
    field(v, "yNewRot", yNewRot, engine::within(-3600.0, 3600.0));
    field(v, "zNewRot", zNewRot, engine::within(-3600.0, 3600.0));
    // The range includes zero and negative values, so a leg may shrink an element to nothing or
    // mirror it.
    field(v, "xNewScl", xNewScl, engine::within(-1.0e4, 1.0e4));
    field(v, "yNewScl", yNewScl, engine::within(-1.0e4, 1.0e4));
    field(v, "zNewScl", zNewScl, engine::within(-1.0e4, 1.0e4));
    field(v, "movingtime", movingtime, engine::kSeconds);
    field(v, "rotatingtime", rotatingtime, engine::kSeconds);
    field(v, "scalingtime", scalingtime, engine::kSeconds);
}
