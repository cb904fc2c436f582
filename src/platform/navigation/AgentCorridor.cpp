/*
 * Moves one agent along a Detour polygon corridor. A search fills the corridor, small target
 * changes drag its end, and each step turns it into corner points, measures them and walks part of
 * the way. Stepping does not test for a path itself, so callers check valid() first. The query
 * passed in must belong to the mesh the path was planned on.
 */
#include "platform/navigation/AgentCorridor.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kMaxPath = 256;
// A start must lie close to the mesh; a target may be farther off and is then approached.
constexpr float kStartExtents[3] = {1.0f, 2.0f, 1.0f};
constexpr float kTargetExtents[3] = {2.0f, 4.0f, 2.0f};
constexpr float kFarTargetExtents[3] = {20.0f, 40.0f, 20.0f};

glm::vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

bool nearestPoly(const dtNavMeshQuery& query, const dtQueryFilter& filter, const glm::vec3& at,
                 const float* extents, dtPolyRef& ref, float* snapped) {
    ref = 0;
    query.findNearestPoly(&at.x, extents, &filter, &ref, snapped);
    return ref != 0;
}

glm::vec3 flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

AgentCorridor::AgentCorridor() { corridor_.init(kMaxPath); }

bool AgentCorridor::plan(dtNavMeshQuery& query, const dtQueryFilter& filter, const glm::vec3& from,
                         const glm::vec3& to) {
    valid_ = false;
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float start[3];
    float end[3];
    if (!nearestPoly(query, filter, from, kStartExtents, startRef, start)) return false;
    // The wide box is tried only when the narrow one finds no polygon.
    if (!nearestPoly(query, filter, to, kTargetExtents, endRef, end) &&
        !nearestPoly(query, filter, to, kFarTargetExtents, endRef, end))
        return false;
    dtPolyRef path[kMaxPath];
    int count = 0;
    query.findPath(startRef, endRef, start, end, &filter, path, &count, kMaxPath);
    if (count == 0) return false;
    // A partial search stops on the polygon nearest the target: end on its closest point.
    if (path[count - 1] != endRef) query.closestPointOnPoly(path[count - 1], end, end, nullptr);
    // The order matters: reset places the agent at the snapped start, then setCorridor swaps in
    // the found polygons and end point without touching that position.
    corridor_.reset(startRef, start);
    corridor_.setCorridor(end, path, count);
    valid_ = true;
    return true;
}

void AgentCorridor::retarget(dtNavMeshQuery& query, const dtQueryFilter& filter, const glm::vec3& to) {
    if (valid_) corridor_.moveTargetPosition(&to.x, &query, &filter);
}

float AgentCorridor::lengthAlong(const Corners& corners) const {
    glm::vec3 from = vec(corridor_.getPos());
    float length = 0.0f;
    for (int i = 0; i < corners.count; ++i) {
        length += glm::distance(from, corners.at(i));
        from = corners.at(i);
    }
    // A full corner list without the end flag means the path goes on past the last corner. The
    // rest is then counted as a straight line to the target, so the length may come out short but
    // not long.
    const bool cutShort =
        corners.count == kMaxCorners && !(corners.flags[corners.count - 1] & DT_STRAIGHTPATH_END);
    if (cutShort) length += glm::distance(from, vec(corridor_.getTarget()));
    return length;
}

glm::vec3 AgentCorridor::walk(dtNavMeshQuery& query, const dtQueryFilter& filter, const Corners& corners,
                              float travel) {
    glm::vec3 at = vec(corridor_.getPos());
    glm::vec3 heading(0.0f);
    for (int i = 0; i < corners.count && travel > 0.0f; ++i) {
        const glm::vec3 corner = corners.at(i);
        const float leg = glm::distance(at, corner);
        if (leg <= 0.0f) continue;
        heading = (corner - at) / leg;
        // With travel 5 and legs of 3 and 4, the first pass goes to the corner and the second goes
        // 2 further. Moving leg by leg keeps the agent on the bends; the last known corner is not
        // passed.
        const bool passes = travel >= leg && i + 1 < corners.count;
        const glm::vec3 goal = passes ? corner : at + heading * std::min(travel, leg);
        corridor_.movePosition(&goal.x, &query, &filter);
        travel -= leg;
        at = goal;
    }
    const glm::vec3 level = flat(heading);
    return glm::length(level) > 1e-4f ? glm::normalize(level) : glm::vec3(0.0f);
}

AgentCorridor::Step AgentCorridor::advance(dtNavMeshQuery& query, const dtQueryFilter& filter, float travel,
                                           float stopAt) {
    Corners corners;
    corners.count =
        corridor_.findCorners(corners.points, corners.flags, corners.polys, kMaxCorners, &query, &filter);
    const float remaining = lengthAlong(corners);
    // With 1.2 left and a stop at 1, a travel of 0.5 is cut to 0.2; with 0.8 left it becomes 0.
    // Travel must not be negative, as clamp needs ordered limits.
    const float walked = std::clamp(remaining - stopAt, 0.0f, travel);
    Step step;
    if (walked > 0.0f) {
        step.heading = walk(query, filter, corners, walked);
        step.moved = true;
    }
    step.position = vec(corridor_.getPos());
    step.remaining = remaining - walked;
    return step;
}

}  // namespace engine
