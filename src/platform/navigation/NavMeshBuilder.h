#pragma once

#include <memory>

#include "DetourNavMesh.h"
#include "platform/navigation/NavMeshSettings.h"

namespace engine {

struct NavGeometry;

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Voxelises the geometry tile by tile into a Detour mesh for agents of that size; null when nothing
// walkable comes out.
NavMeshPtr buildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings);

}  // namespace engine
