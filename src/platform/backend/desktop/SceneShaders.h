#pragma once

namespace engine::shaders {

// GLSL 3.30 sources of the 3D passes. Colours from the scene are sRGB: the
// shaders light in linear space and encode back to sRGB when they write.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kCasterVertex;
extern const char* const kCasterFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace engine::shaders
