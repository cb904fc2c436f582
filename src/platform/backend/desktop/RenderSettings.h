#pragma once

#include "platform/core/Engine.h"

namespace engine {

// How surface textures are read.
enum class TextureFilter {
    Nearest,    // the nearest texel of the nearest mip level, shrunk or grown
    Bilinear,   // four texels of the nearest mip level
    Trilinear,  // blended between two mip levels where they shrink
};

// What one graphics quality level turns on in the desktop renderer.
struct RenderSettings {
    int shadowSize = 0;          // texels per side; 0 draws no shadows
    int shadowTaps = 0;          // filtered shadow lookups per pixel: 0, 1 or 4
    bool softParticles = false;  // fade particles where they meet geometry
    bool smoothEdges = false;    // blend stair-stepped edges as the frame is presented
    bool clouds = false;
    bool specular = false;
    bool exactGamma = false;  // the true 2.2 curve rather than a square
    TextureFilter filter = TextureFilter::Nearest;
    bool vertexLighting = false;  // light worked out per vertex; shadows stay per pixel
    // Haze from the pixel's depth along the view, which the depth test has at hand, rather than
    // from its distance to the eye: a little thinner toward the picture's edges.
    bool depthHaze = false;

    // The exponent that turns an sRGB colour into linear light.
    float gamma() const { return exactGamma ? 2.2f : 2.0f; }

    static RenderSettings forQuality(GraphicsQuality quality);
};

}  // namespace engine
