#pragma once

#include <memory>

#include "DetourNavMesh.h"

namespace engine {

class NavMeshSurface;
struct NavGeometry;

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Voxelises the geometry tile by tile into a Detour mesh for agents of the
// surface's size; null when nothing walkable comes out.
NavMeshPtr buildNavMesh(const NavGeometry& geometry, const NavMeshSurface& settings);

}  // namespace engine
