#include "platform/backend/desktop/RenderSettings.h"

namespace engine {

// Under the software rasteriser every texel and pixel is paid for on the CPU:
// low reads one texel and takes its haze from the depth test's value, medium
// keeps per-pixel shadows from a 512 map (each halving of the side saved about
// 2 ms of a two-core street frame) but lights per vertex without highlights,
// and high holds its shadow map to 1024 texels.
RenderSettings RenderSettings::forQuality(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low:
            return {.vertexLighting = true, .depthHaze = true};
        case GraphicsQuality::Medium:
            return {.shadowSize = 512,
                    .shadowTaps = 1,
                    .clouds = true,
                    .filter = TextureFilter::Bilinear,
                    .vertexLighting = true};
        case GraphicsQuality::High:
            break;
    }
    return {.shadowSize = 1024,
            .shadowTaps = 4,
            .softParticles = true,
            .smoothEdges = true,
            .clouds = true,
            .specular = true,
            .exactGamma = true,
            .filter = TextureFilter::Trilinear};
}

}  // namespace engine
