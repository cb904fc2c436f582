/*
 * Owns the navigation mesh, its query and one slot per registered agent, and moves the agents each
 * frame. An update checks whether an agent's path still fits its position and destination,
 * searches again or drags the path end if not, then walks, turns and reports the distance left.
 * Rebuilding the mesh invalidates every path. Point and path lookups use the same query and leave
 * the agents alone.
 */
#include "platform/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "DetourNavMeshQuery.h"
#include "platform/core/Engine.h"
#include "platform/navigation/AgentCorridor.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"

namespace engine {

namespace {

// Caps the polygons a single search can visit; when they run out, Detour returns a partial path.
constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxPath = 256;
constexpr float kPathExtents[3] = {2.0f, 4.0f, 2.0f};
// A followed target is searched for afresh at most this often, and only once it has drifted.
constexpr float kRefreshPeriod = 0.5f;
constexpr float kRefreshDrift = 0.25f;
// Spreads the refreshes of many agents that started together over several frames.
constexpr int kRefreshesPerFrame = 64;
constexpr float kMovedAside = 1e-3f;
constexpr float kArrived = 1e-3f;
constexpr float kNoPath = std::numeric_limits<float>::infinity();

struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// Remaining length as callers compare it: arrival reads as exactly the stopping distance, or 0.
float reported(float remaining, float stoppingDistance) {
    if (remaining < kArrived) return 0.0f;
    // Lets callers test for remaining <= stoppingDistance. With a stopping distance of 2, a
    // remainder of 2.0005 reads as 2, while 1.5 and 5 stay as they are.
    return remaining <= stoppingDistance + kArrived ? std::min(remaining, stoppingDistance) : remaining;
}

void turn(NavMeshAgent& agent, const glm::vec3& heading, float seconds) {
    Transform& transform = agent.transform();
    const glm::quat current = transform.rotation();
    const glm::quat wanted = glm::quatLookAtLH(heading, glm::vec3(0.0f, 1.0f, 0.0f));
    // The absolute value is needed because q and -q are the same rotation, and the minimum keeps
    // rounding from pushing acos out of its domain.
    const float angle = 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(current, wanted))));
    const float reach = glm::radians(agent.angularSpeed) * seconds;
    // A 90 degree turn at 360 degrees per second over 1/60 s reaches 6 degrees, so t is about
    // 0.067. When angle and reach are both zero, the first branch avoids dividing by zero.
    const float t = angle <= reach ? 1.0f : reach / angle;
    transform.setRotation(glm::slerp(current, wanted, t));
}

}  // namespace

struct AgentSlot {
    explicit AgentSlot(NavMeshAgent& owner) : agent(&owner) {}

    // Not owned; the agent takes itself out of the list in onDisable.
    NavMeshAgent* agent;
    AgentCorridor path;
    glm::vec3 planned{0.0f};   // destination of the last search
    glm::vec3 followed{0.0f};  // destination the path end was last dragged to
    glm::vec3 placed{0.0f};    // where the system last left the object
    float sincePlan = 0.0f;
    bool needsPlan = true;
};

class NavigationSystem::Impl {
public:
    explicit Impl(Engine& owner) : engine(owner) {}

    bool ready() const { return mesh && query; }
    void rebuild(const NavMeshSurface& settings);
    void updateAgent(AgentSlot& slot, float seconds);

    Engine& engine;
    NavMeshPtr mesh;
    // Declared after the mesh so that it is destroyed before it, since the query points into the
    // mesh.
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    std::vector<std::unique_ptr<AgentSlot>> agents;
    int refreshesLeft = 0;

private:
    void keepPathCurrent(AgentSlot& slot, const glm::vec3& here);
    void plan(AgentSlot& slot, const glm::vec3& here);
    void walk(AgentSlot& slot, float seconds);
};

void NavigationSystem::Impl::rebuild(const NavMeshSurface& settings) {
    // The query goes first, because replacing the mesh frees what it refers to.
    query.reset();
    mesh = buildNavMesh(collectStaticGeometry(engine), settings);
    if (mesh) {
        query.reset(dtAllocNavMeshQuery());
        if (dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) query.reset();
    }
    // Old paths name polygons of the old mesh.
    for (const auto& slot : agents) {
        slot->path.clear();
        slot->needsPlan = true;
    }
}

void NavigationSystem::Impl::updateAgent(AgentSlot& slot, float seconds) {
    NavMeshAgent& agent = *slot.agent;
    if (!agent.hasDestination() || !agent.isActiveAndEnabled()) return;
    slot.sincePlan += seconds;
    const glm::vec3 here = agent.transform().position();
    // Something else placed the object: the path no longer starts where it stands.
    if (slot.path.valid() && glm::distance(here, slot.placed) > kMovedAside) slot.needsPlan = true;
    keepPathCurrent(slot, here);
    if (!slot.path.valid()) {
        // Also clears the pending flag, so a failed search reads as infinite distance with nothing
        // pending and is not repeated every frame.
        agent.setPath(kNoPath);
        return;
    }
    walk(slot, seconds);
}

void NavigationSystem::Impl::keepPathCurrent(AgentSlot& slot, const glm::vec3& here) {
    const NavMeshAgent& agent = *slot.agent;
    const glm::vec3 destination = agent.destination();
    const bool due = agent.pathPending() || slot.needsPlan;
    // Drift counts from the last searched destination, not the last dragged one, so small steps
    // add up: at 0.1 per frame the limit is passed on the third. An agent without a path tries
    // again each period even if its target stands still.
    const bool stale = slot.sincePlan >= kRefreshPeriod &&
                       (!slot.path.valid() || glm::distance(destination, slot.planned) > kRefreshDrift);
    if (due || (stale && refreshesLeft > 0)) {
        // New destinations and displaced agents are searched for at once and do not use up the
        // frame's budget.
        if (!due) --refreshesLeft;
        plan(slot, here);
    } else if (destination != slot.followed) {
        slot.path.retarget(*query, filter, destination);
        slot.followed = destination;
    }
}

void NavigationSystem::Impl::plan(AgentSlot& slot, const glm::vec3& here) {
    const glm::vec3 destination = slot.agent->destination();
    slot.path.plan(*query, filter, here, destination);
    slot.planned = destination;
    slot.followed = destination;
    // Records the position even if the search failed or snapped the start elsewhere, so the next
    // update does not take the agent for displaced.
    slot.placed = here;
    slot.sincePlan = 0.0f;
    slot.needsPlan = false;
}

void NavigationSystem::Impl::walk(AgentSlot& slot, float seconds) {
    NavMeshAgent& agent = *slot.agent;
    // A stopped agent still goes through advance with zero travel, which keeps its remaining
    // distance up to date. A negative speed counts as zero, because advance needs travel of at
    // least 0.
    const float travel = agent.isStopped ? 0.0f : std::max(0.0f, agent.speed) * seconds;
    const AgentCorridor::Step step = slot.path.advance(*query, filter, travel, agent.stoppingDistance);
    if (step.moved) {
        agent.transform().setPosition(step.position);
        slot.placed = step.position;
        // A zero heading, as on a purely vertical stretch, gives no direction to look in, so the
        // rotation is kept.
        if (glm::length(step.heading) > 0.0f) turn(agent, step.heading, seconds);
    }
    agent.setPath(reported(step.remaining, agent.stoppingDistance));
}

NavigationSystem::NavigationSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

NavigationSystem::~NavigationSystem() = default;

bool NavigationSystem::build(const NavMeshSurface& settings) {
    impl_->rebuild(settings);
    return hasMesh();
}

bool NavigationSystem::hasMesh() const { return impl_->ready(); }

std::optional<glm::vec3> NavigationSystem::nearestPoint(const glm::vec3& position, float searchRadius) const {
    if (!hasMesh()) return std::nullopt;
    const float extents[3] = {searchRadius, searchRadius, searchRadius};
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    impl_->query->findNearestPoly(&position.x, extents, &impl_->filter, &ref, &nearest.x);
    // The search box reaches beyond the radius at its corners. With radius 1, a point offset by
    // 0.9 in both x and z is 1.27 away and is rejected here.
    if (ref == 0 || glm::distance(nearest, position) > searchRadius) return std::nullopt;
    return nearest;
}

std::vector<glm::vec3> NavigationSystem::findPath(const glm::vec3& from, const glm::vec3& to) const {
    if (!hasMesh()) return {};
    const dtNavMeshQuery& query = *impl_->query;
    const dtQueryFilter& filter = impl_->filter;
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    glm::vec3 start(0.0f);
    glm::vec3 end(0.0f);
    query.findNearestPoly(&from.x, kPathExtents, &filter, &startRef, &start.x);
    query.findNearestPoly(&to.x, kPathExtents, &filter, &endRef, &end.x);
    if (!startRef || !endRef) return {};
    dtPolyRef polys[kMaxPath];
    int count = 0;
    query.findPath(startRef, endRef, &start.x, &end.x, &filter, polys, &count, kMaxPath);
    // Unlike an agent's path, an incomplete one is not returned: an unreachable target, or a route
    // of more than kMaxPath polygons, gives an empty list.
    if (count == 0 || polys[count - 1] != endRef) return {};
    std::vector<glm::vec3> corners(kMaxPath);
    int cornerCount = 0;
    query.findStraightPath(&start.x, &end.x, polys, count, &corners.front().x, nullptr, nullptr, &cornerCount,
                           kMaxPath);
    corners.resize(static_cast<std::size_t>(cornerCount));
    return corners;
}

void NavigationSystem::add(NavMeshAgent& agent) {
    // An index of 0 or more means the agent is already registered, so a repeated call adds no
    // second slot.
    if (agent.agentIndex >= 0) return;
    agent.agentIndex = static_cast<int>(impl_->agents.size());
    impl_->agents.push_back(std::make_unique<AgentSlot>(agent));
}

void NavigationSystem::remove(NavMeshAgent& agent) {
    auto& agents = impl_->agents;
    const int index = agent.agentIndex;
    if (index < 0 || index >= static_cast<int>(agents.size()) || agents[index]->agent != &agent) return;
    // The last slot fills the gap, so removal does not shift the others, but their order can
    // change. If the agent is itself last, the next line writes its own index, which is why -1 is
    // set at the very end.
    std::swap(agents[index], agents.back());
    agents[index]->agent->agentIndex = index;
    agents.pop_back();
    agent.agentIndex = -1;
}

void NavigationSystem::update(float seconds) {
    if (!hasMesh()) return;
    impl_->refreshesLeft = kRefreshesPerFrame;
    // Adding or removing agents changes this vector, so neither may happen inside the loop.
    for (const auto& slot : impl_->agents) impl_->updateAgent(*slot, seconds);
}

}  // namespace engine
