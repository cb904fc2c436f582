#pragma once

#include "platform/core/Engine.h"

namespace engine {

// What one graphics quality level turns on in the desktop renderer.
struct RenderSettings {
    int shadowSize = 0;           // texels per side; 0 draws no shadows
    int shadowFilterRadius = 0;   // PCF taps reach this many texels each way
    int samples = 0;              // multisamples; 0 draws straight to the window
    bool softParticles = false;   // fade particles where they meet geometry
    int cloudOctaves = 1;

    static RenderSettings forQuality(GraphicsQuality quality);
};

}  // namespace engine
