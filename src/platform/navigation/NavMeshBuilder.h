#pragma once

#include "DetourNavMesh.h"
#include "platform/navigation/NavMeshPtr.h"
#include "platform/navigation/NavMeshSettings.h"

namespace engine {

struct NavGeometry;

// Voxelises the geometry tile by tile into a Detour mesh for agents of that size; null when nothing
// walkable comes out.
NavMeshPtr buildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings);

}  // namespace engine
