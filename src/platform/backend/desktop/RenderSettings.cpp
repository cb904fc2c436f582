#include "platform/backend/desktop/RenderSettings.h"

namespace engine {

RenderSettings RenderSettings::forQuality(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low:
            return {0, 0, 0, false, 1};
        case GraphicsQuality::Medium:
            return {1024, 0, 2, false, 3};
        case GraphicsQuality::High:
            break;
    }
    return {2048, 1, 4, true, 4};
}

}  // namespace engine
