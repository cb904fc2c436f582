#pragma once

namespace engine {

// The agent and voxel sizes a mesh is built for, apart from the component so a worker can hold them.
struct NavMeshSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.15f;
};

}  // namespace engine
