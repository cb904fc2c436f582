#pragma once

#include <memory>

class dtNavMesh;

namespace engine {

// Owns a Detour mesh; named apart from Detour's headers so callers outside this folder need none.
struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

}  // namespace engine
