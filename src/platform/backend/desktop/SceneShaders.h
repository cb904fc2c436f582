#pragma once

#include <string>

#include "platform/backend/desktop/RenderSettings.h"

namespace engine::shaders {

// GLSL 3.30 sources of the 3D passes. The CPU hands the shaders colours already
// in linear space; they light in linear space and encode for display when they
// write. The mesh and sky fragment shaders are compiled per quality level so
// that a cheap level runs none of the code for the features it leaves off.
// Skinned vertex shaders place each vertex by one of uBones, the others by
// uModel.
constexpr int kMaxBones = 16;
std::string meshVertex(const RenderSettings& settings, bool skinned);
std::string casterVertex(bool skinned);
extern const char* const kCasterFragment;
// The highlight's outline: meshes shifted by uShift, in one colour uColor.
std::string outlineVertex(bool skinned);
extern const char* const kOutlineFragment;
extern const char* const kSkyVertex;
// A triangle covering the screen, handing its position on to vNdc.
extern const char* const kScreenVertex;
// Reads the scene from uScene and blends pixels on sharp steps across them.
extern const char* const kEdgeFragment;
std::string meshFragment(const RenderSettings& settings);
std::string skyFragment(const RenderSettings& settings);

}  // namespace engine::shaders
