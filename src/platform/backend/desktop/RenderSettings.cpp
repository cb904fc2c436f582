/*
 * Maps a graphics quality to values listed in the struct's field order, so reordering its fields
 * changes their meaning.
 */
#include "platform/backend/desktop/RenderSettings.h"

namespace engine {

RenderSettings RenderSettings::forQuality(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low:
            return {0, 0, false, false, false, false, false, false, true};
        case GraphicsQuality::Medium:
            // The omitted last value leaves vertexLighting false.
            return {1024, 1, false, false, true, true, false, true};
        case GraphicsQuality::High:
            break;
    }
    return {1536, 4, true, true, true, true, true, true};
}

}  // namespace engine
