/*
 * Obtains the navigation mesh of the open scene, answers path queries on it and moves the agents
 * along it each frame. A mesh may be prepared ahead, with a cache lookup and then a worker thread;
 * `build` takes that result if the geometry key still matches, and otherwise goes to the cache or
 * builds on the calling thread. Whatever the source, the mesh is installed by `adopt`, which also
 * makes a new query and marks old agent paths for a new search. Each update then refreshes a
 * slot's path where needed, walks it and reports the remaining distance to the agent.
 */
#include "platform/navigation/NavigationSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <sstream>

#include "DetourNavMeshQuery.h"
#include "platform/core/Engine.h"
#include "platform/navigation/AgentCorridor.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshSurface.h"

namespace engine {

namespace {

constexpr int kMaxSearchNodes = 4096;
// Bounds both the polygons and the corners in `findPath`; a route needing more polygons ends short
// of its goal and counts as unreachable.
constexpr int kMaxPath = 256;
// Half sizes of the search box: an end of a path may lie 2 units off the mesh sideways and 4 up or
// down.
constexpr float kPathExtents[3] = {2.0f, 4.0f, 2.0f};
// A followed target is searched for afresh at most this often, and only once it has drifted.
constexpr float kRefreshPeriod = 0.5f;
constexpr float kRefreshDrift = 0.25f;
// Spreads the refreshes of many agents that started together over several frames.
constexpr int kRefreshesPerFrame = 64;
constexpr float kMovedAside = 1e-3f;
constexpr float kArrived = 1e-3f;
// Given to an agent as its remaining distance when there is no path, so no comparison with a
// stopping distance can read as arrival.
constexpr float kNoPath = std::numeric_limits<float>::infinity();

struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// Remaining length as callers compare it: arrival reads as exactly the stopping distance, or 0.
float reported(float remaining, float stoppingDistance) {
    // With a stopping distance of 2, a remainder of 2.0005 reads as 2, 1.5 stays 1.5, and 0.0005
    // reads as 0.
    if (remaining < kArrived) return 0.0f;
    return remaining <= stoppingDistance + kArrived ? std::min(remaining, stoppingDistance) : remaining;
}

void turn(NavMeshAgent& agent, const glm::vec3& heading, float seconds) {
    Transform& transform = agent.transform();
    const glm::quat current = transform.rotation();
    // `heading` must not be zero, which `walk` checks before calling.
    const glm::quat wanted = glm::quatLookAtLH(heading, glm::vec3(0.0f, 1.0f, 0.0f));
    // A quaternion and its negative are the same rotation, so `abs` picks the shorter way round.
    // `min` keeps rounding from pushing the value outside what acos accepts.
    const float angle = 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(current, wanted))));
    const float reach = glm::radians(agent.angularSpeed) * seconds;
    // At 120 degrees per second, a 0.1 s frame reaches 12 degrees; a turn of 90 then gets t =
    // 0.13. The first branch also covers an angle of zero, which would otherwise be a divisor.
    const float t = angle <= reach ? 1.0f : reach / angle;
    transform.setRotation(glm::slerp(current, wanted, t));
}

// A mesh built from scratch, and whether the cache took it.
struct Baked {
    NavMeshPtr mesh;
    double milliseconds = 0.0;
    bool stored = false;
};

// Runs on a worker thread as well as on the frame loop, so it touches nothing of the engine.
Baked bake(const NavMeshCache& cache, const NavGeometry& geometry, const NavMeshSettings& settings,
           std::uint64_t key, const std::string& scene) {
    const auto start = std::chrono::steady_clock::now();
    Baked baked;
    baked.mesh = buildNavMesh(geometry, settings);
    // The time is taken before the store, so the logged figure covers building alone.
    baked.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A failed build stores nothing and leaves `stored` false; `finish` tests the mesh first to
    // tell the two cases apart.
    baked.stored = baked.mesh && cache.store(key, scene, *baked.mesh);
    return baked;
}

// Held objects count as they will be once released.
const NavMeshSurface* findSurface(const GameObject& object) {
    if (object.destroyed() || !object.activeSelf()) return nullptr;
    if (const auto* surface = object.getComponent<NavMeshSurface>(); surface && surface->enabled())
        return surface;
    for (const GameObject* child : object.children())
        if (const NavMeshSurface* found = findSurface(*child)) return found;
    return nullptr;
}

}  // namespace

// What the system keeps for one registered agent. The agent is not owned, and its `agentIndex` is
// the slot's position in `agents`, so it must be removed before it is destroyed.
struct AgentSlot {
    explicit AgentSlot(NavMeshAgent& owner) : agent(&owner) {}

    NavMeshAgent* agent;
    AgentCorridor path;
    glm::vec3 planned{0.0f};   // destination of the last search
    glm::vec3 followed{0.0f};  // destination the path end was last dragged to
    glm::vec3 placed{0.0f};    // where the system last left the object
    float sincePlan = 0.0f;
    // True at first, so an agent's first update with a destination searches at once.
    bool needsPlan = true;
};

// The mesh a scene's preparation found or is building, kept for its surface to take at start.
struct PreparedMesh {
    // Compared on each `prepare` call to notice that another scene is being prepared; the pointers
    // are not followed for that.
    std::vector<GameObject*> roots;
    std::uint64_t key = 0;
    // Valid only while a worker's result has yet to be collected. Being from std::async, it waits
    // for the worker when destroyed.
    std::future<Baked> building;
    NavMeshPtr mesh;
};

class NavigationSystem::Impl {
public:
    explicit Impl(Engine& owner) : engine(owner) {}

    // Both are needed: a mesh whose query could not be initialised counts as no mesh.
    bool ready() const { return mesh && query; }
    void adopt(NavMeshPtr built, MeshOrigin from);
    NavMeshPtr lookUp(std::uint64_t key);
    NavMeshPtr finish(Baked baked);
    bool prepare(const std::vector<GameObject*>& roots);
    bool beginPreparing(const std::vector<GameObject*>& roots);
    bool takePrepared(std::uint64_t key);
    void updateAgent(AgentSlot& slot, float seconds);

    Engine& engine;
    NavMeshCache cache;
    std::unique_ptr<PreparedMesh> prepared;
    bool toldUnwritable = false;
    MeshOrigin origin = MeshOrigin::None;
    NavMeshPtr mesh;
    // The query refers to the mesh, so it is declared after it and thus destroyed first.
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    std::vector<std::unique_ptr<AgentSlot>> agents;
    int refreshesLeft = 0;

private:
    void keepPathCurrent(AgentSlot& slot, const glm::vec3& here);
    void plan(AgentSlot& slot, const glm::vec3& here);
    void walk(AgentSlot& slot, float seconds);
};

void NavigationSystem::Impl::adopt(NavMeshPtr built, MeshOrigin from) {
    // Dropped before the old mesh is released, because it still points into it.
    query.reset();
    mesh = std::move(built);
    // A null mesh is a valid argument: it leaves the system without a mesh and the origin at None.
    origin = mesh ? from : MeshOrigin::None;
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

NavMeshPtr NavigationSystem::Impl::lookUp(std::uint64_t key) {
    NavMeshCache::Found found = cache.load(key);
    // A plain miss has an empty refusal and passes silently; only a file that was present and
    // rejected is logged.
    if (!found.refusal.empty())
        engine.log().write("Navigation: refused the cached mesh " +
                           (cache.folder() / NavMeshCache::entry(key)).string() + ": it " + found.refusal +
                           "; building it afresh");
    return std::move(found.mesh);
}

NavMeshPtr NavigationSystem::Impl::finish(Baked baked) {
    if (!baked.mesh) return nullptr;
    std::ostringstream line;
    line << "Navigation: built the mesh in " << std::lround(baked.milliseconds) << " ms";
    engine.log().write(line.str());
    // Told once per system, so an unwritable folder does not repeat the line for every mesh built.
    if (!baked.stored && !toldUnwritable) {
        toldUnwritable = true;
        const std::string folder = cache.folder().empty() ? "(no cache home)" : cache.folder().string();
        engine.log().write("Navigation: cannot write the cache folder " + folder + "; playing on without it");
    }
    return std::move(baked.mesh);
}

bool NavigationSystem::Impl::prepare(const std::vector<GameObject*>& roots) {
    // Called repeatedly until it answers true. New roots start over; without a running worker the
    // work is done, whether by a cache hit or an earlier collection.
    if (!prepared || prepared->roots != roots) return beginPreparing(roots);
    if (!prepared->building.valid()) return true;
    // A zero wait only polls, so the frame loop is not held up.
    if (prepared->building.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    // `get` empties the future, so later calls return true above, even if the build gave no mesh.
    prepared->mesh = finish(prepared->building.get());
    return true;
}

bool NavigationSystem::Impl::beginPreparing(const std::vector<GameObject*>& roots) {
    // Discards an earlier preparation; if its worker is still running, this waits for it to end.
    prepared.reset();
    const NavMeshSurface* surface = nullptr;
    for (const GameObject* root : roots)
        if ((surface = findSurface(*root))) break;
    if (!surface) return true;
    prepared = std::make_unique<PreparedMesh>();
    prepared->roots = roots;
    NavGeometry geometry = collectStaticGeometry(roots);
    const NavMeshSettings settings = surface->settings();
    prepared->key = NavMeshCache::key(geometry, settings);
    prepared->mesh = lookUp(prepared->key);
    if (prepared->mesh) return true;
    // Everything the worker needs is captured by value, including the scene name, which is read
    // here on the calling thread. The key was computed earlier, since the geometry is moved away
    // at this point.
    prepared->building = std::async(
        std::launch::async,
        [cache = cache, geometry = std::move(geometry), settings, key = prepared->key,
         scene = engine.scenes().activeName()] { return bake(cache, geometry, settings, key, scene); });
    return false;
}

bool NavigationSystem::Impl::takePrepared(std::uint64_t key) {
    // Moved out first, so a preparation is used at most once, and is dropped when its key does not
    // match.
    std::unique_ptr<PreparedMesh> taken = std::move(prepared);
    if (!taken) return false;
    if (taken->key != key) {
        engine.log().write(
            "Navigation: the level geometry changed after the scene was prepared; "
            "its prepared mesh is not used");
        return false;
    }
    // The scene may start before the worker is done; `get` then blocks until it is.
    if (taken->building.valid()) taken->mesh = finish(taken->building.get());
    adopt(std::move(taken->mesh), MeshOrigin::Prepared);
    // True means the preparation settled the matter, not that a mesh exists: a null result is
    // adopted too, which spares a second build of the same geometry.
    return true;
}

void NavigationSystem::Impl::updateAgent(AgentSlot& slot, float seconds) {
    NavMeshAgent& agent = *slot.agent;
    if (!agent.hasDestination() || !agent.isActiveAndEnabled()) return;
    // Time counts only while the agent is enabled and has a destination, as the return above skips
    // the rest.
    slot.sincePlan += seconds;
    const glm::vec3 here = agent.transform().position();
    // Something else placed the object: the path no longer starts where it stands.
    if (slot.path.valid() && glm::distance(here, slot.placed) > kMovedAside) slot.needsPlan = true;
    keepPathCurrent(slot, here);
    if (!slot.path.valid()) {
        agent.setPath(kNoPath);
        return;
    }
    walk(slot, seconds);
}

void NavigationSystem::Impl::keepPathCurrent(AgentSlot& slot, const glm::vec3& here) {
    const NavMeshAgent& agent = *slot.agent;
    const glm::vec3 destination = agent.destination();
    // A new destination or an invalid path start cannot wait, so these searches run at once and
    // take nothing from the frame's budget.
    const bool due = agent.pathPending() || slot.needsPlan;
    // After half a second, a target 0.3 from the planned point is searched for again, but one 0.1
    // away is not. An agent without a path retries at the same pace.
    const bool stale = slot.sincePlan >= kRefreshPeriod &&
                       (!slot.path.valid() || glm::distance(destination, slot.planned) > kRefreshDrift);
    if (due || (stale && refreshesLeft > 0)) {
        if (!due) --refreshesLeft;
        plan(slot, here);
    } else if (destination != slot.followed) {
        // Between searches, or when the budget is spent, the end of the existing path is dragged
        // along, without a full search.
        slot.path.retarget(*query, filter, destination);
        slot.followed = destination;
    }
}

void NavigationSystem::Impl::plan(AgentSlot& slot, const glm::vec3& here) {
    const glm::vec3 destination = slot.agent->destination();
    slot.path.plan(*query, filter, here, destination);
    slot.planned = destination;
    slot.followed = destination;
    // The path starts where the object stands now, so the next update must not take that position
    // for an outside move.
    slot.placed = here;
    slot.sincePlan = 0.0f;
    slot.needsPlan = false;
}

void NavigationSystem::Impl::walk(AgentSlot& slot, float seconds) {
    NavMeshAgent& agent = *slot.agent;
    // A stopped agent still goes through `advance` with zero travel, which keeps its remaining
    // distance up to date. A negative speed counts as zero.
    const float travel = agent.isStopped ? 0.0f : std::max(0.0f, agent.speed) * seconds;
    const AgentCorridor::Step step = slot.path.advance(*query, filter, travel, agent.stoppingDistance);
    if (step.moved) {
        agent.transform().setPosition(step.position);
        // Recorded so that the next update can tell this move from one made by other code.
        slot.placed = step.position;
        if (glm::length(step.heading) > 0.0f) turn(agent, step.heading, seconds);
    }
    agent.setPath(reported(step.remaining, agent.stoppingDistance));
}

NavigationSystem::NavigationSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

NavigationSystem::~NavigationSystem() = default;

bool NavigationSystem::build(const NavMeshSettings& settings) {
    const NavGeometry geometry = collectStaticGeometry(impl_->engine);
    const std::uint64_t key = NavMeshCache::key(geometry, settings);
    // The result is `hasMesh()` because a matching preparation may have held no mesh.
    if (impl_->takePrepared(key)) return hasMesh();
    if (NavMeshPtr cached = impl_->lookUp(key)) {
        impl_->adopt(std::move(cached), MeshOrigin::Cached);
        return hasMesh();
    }
    const std::string scene = impl_->engine.scenes().activeName();
    // This path runs on the calling thread and blocks it. Without walkable geometry a null mesh is
    // adopted, which also removes the previous one.
    impl_->adopt(impl_->finish(bake(impl_->cache, geometry, settings, key, scene)), MeshOrigin::Built);
    return hasMesh();
}

bool NavigationSystem::prepareScene(const std::vector<GameObject*>& roots) { return impl_->prepare(roots); }

NavigationSystem::MeshOrigin NavigationSystem::meshOrigin() const { return impl_->origin; }

bool NavigationSystem::hasMesh() const { return impl_->ready(); }

std::optional<glm::vec3> NavigationSystem::nearestPoint(const glm::vec3& position, float searchRadius) const {
    if (!hasMesh()) return std::nullopt;
    const float extents[3] = {searchRadius, searchRadius, searchRadius};
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    // Detour takes points as three floats in a row, which is how a glm::vec3 lies in memory.
    impl_->query->findNearestPoly(&position.x, extents, &impl_->filter, &ref, &nearest.x);
    // The search covers a box, whose corners lie beyond the radius. With radius 2, a point 1.9
    // away on both x and z is in the box but 2.69 distant, so it is refused.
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
    // Detour gives a partial route to the closest polygon it reached when the goal cannot be; a
    // last polygon other than the goal's reveals that.
    if (count == 0 || polys[count - 1] != endRef) return {};
    // Sized to the maximum so Detour can write straight into it, then cut to the corners actually
    // returned.
    std::vector<glm::vec3> corners(kMaxPath);
    int cornerCount = 0;
    query.findStraightPath(&start.x, &end.x, polys, count, &corners.front().x, nullptr, nullptr, &cornerCount,
                           kMaxPath);
    corners.resize(static_cast<std::size_t>(cornerCount));
    return corners;
}

void NavigationSystem::add(NavMeshAgent& agent) {
    // A non-negative index means the agent is already registered, so adding it twice does nothing.
    if (agent.agentIndex >= 0) return;
    agent.agentIndex = static_cast<int>(impl_->agents.size());
    impl_->agents.push_back(std::make_unique<AgentSlot>(agent));
}

void NavigationSystem::remove(NavMeshAgent& agent) {
    auto& agents = impl_->agents;
    const int index = agent.agentIndex;
    // The slot must really belong to this agent; a stale index must not remove another one.
    if (index < 0 || index >= static_cast<int>(agents.size()) || agents[index]->agent != &agent) return;
    // The last slot fills the gap, so removal does not shift the rest, but the order of agents
    // changes. Removing 1 of 4 moves slot 3 to index 1.
    std::swap(agents[index], agents.back());
    agents[index]->agent->agentIndex = index;
    agents.pop_back();
    // Comes after the index update above, which writes to this same agent when it held the last
    // slot.
    agent.agentIndex = -1;
}

void NavigationSystem::update(float seconds) {
    if (!hasMesh()) return;
    // With 100 drifted agents due together, 64 search now and the other 36 on the next frame,
    // their waiting time still being over the limit.
    impl_->refreshesLeft = kRefreshesPerFrame;
    for (const auto& slot : impl_->agents) impl_->updateAgent(*slot, seconds);
}

}  // namespace engine
