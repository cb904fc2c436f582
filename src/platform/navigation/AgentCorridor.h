#pragma once

#include <glm/glm.hpp>

#include "DetourNavMeshQuery.h"
#include "DetourPathCorridor.h"

namespace engine {

// The polygons from one agent's position to its path end, with the walking
// along them. The end is the target, or the reachable point nearest to it.
class AgentCorridor {
public:
    struct Step {
        glm::vec3 position{0.0f};
        glm::vec3 heading{0.0f};  // direction of the last stretch walked; zero when standing
        float remaining = 0.0f;   // path length left after the step
        bool moved = false;
    };

    AgentCorridor();

    // A fresh search; false (and no path) when the start or the target is nowhere near the mesh.
    bool plan(dtNavMeshQuery& query, const dtQueryFilter& filter, const glm::vec3& from, const glm::vec3& to);
    // Drags the path end along the surface toward a nearby target, without a search.
    void retarget(dtNavMeshQuery& query, const dtQueryFilter& filter, const glm::vec3& to);
    // Walks up to `travel` along the path, never closer to its end than `stopAt`.
    Step advance(dtNavMeshQuery& query, const dtQueryFilter& filter, float travel, float stopAt);
    void clear() { valid_ = false; }
    bool valid() const { return valid_; }

private:
    static constexpr int kMaxCorners = 16;

    struct Corners {
        float points[kMaxCorners * 3];
        unsigned char flags[kMaxCorners];
        dtPolyRef polys[kMaxCorners];
        int count = 0;
        glm::vec3 at(int i) const { return {points[3 * i], points[3 * i + 1], points[3 * i + 2]}; }
    };

    float lengthAlong(const Corners& corners) const;
    glm::vec3 walk(dtNavMeshQuery& query, const dtQueryFilter& filter, const Corners& corners, float travel);

    dtPathCorridor corridor_;
    bool valid_ = false;
};

}  // namespace engine
