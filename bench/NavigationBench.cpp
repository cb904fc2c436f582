/*
 * Times navigation in three ways: a crowd chasing a moving target, the street's mesh built against
 * read from a cache, and the slowest frame of a street load. The chase runs once through the
 * engine's agents and once straight on Detour corridors; both take the same Town, start points,
 * target path and frame time, so their item rates can be compared. The cache benchmarks redirect
 * XDG_CACHE_HOME for the whole process, so the scratch folder has to exist before the cache or
 * engine that should use it is made.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DetourNavMeshQuery.h"
#include "DetourPathCorridor.h"
#include "app/Game.h"
#include "platform/core/ContentFile.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneBuild.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpeed = 3.5f;
constexpr float kStop = 1.0f;

void addBox(engine::Engine& world, const glm::vec3& position, const glm::vec3& size) {
    engine::GameObject& object = world.createHeld("Box");
    object.transform().localPosition = position;
    object.addComponent<engine::BoxCollider>()->size = size;
    world.release(object);
}

// A 100 m square of ground with a 5 x 5 block of buildings.
struct Town {
    Town() {
        // The ground box is 1 m high with its centre at -0.5, so its top lies at y = 0, where
        // starts and targets are placed.
        addBox(world, {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f});
        // Centres run from 16 * -2 + 8 = -24 to 40 on both axes, and 6 m wide blocks 16 m apart
        // leave streets of 10 m.
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j)
                addBox(world,
                       {16.0f * static_cast<float>(i) + 8.0f, 2.0f, 16.0f * static_cast<float>(j) + 8.0f},
                       {6.0f, 4.0f, 6.0f});
        // Added after the boxes and followed by one step, so that the ground and buildings are in
        // place when the surface starts.
        surface = world.createObject("Surface").addComponent<engine::NavMeshSurface>();
        world.step(kFrame);
    }

    // Agent starts spread over a ring, pulled onto the mesh.
    std::vector<glm::vec3> starts(int n) {
        std::vector<glm::vec3> found;
        for (int i = 0; i < n; ++i) {
            // Angles split the full turn evenly and the radius cycles through seven rings from 30
            // to 42 m: i = 8 gives 30 + 1 * 2 = 32. A point for which the system finds no mesh is
            // used as it stands.
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            const float r = 30.0f + static_cast<float>(i % 7) * 2.0f;
            const glm::vec3 p(r * std::cos(a), 0.0f, r * std::sin(a));
            found.push_back(world.service<engine::NavigationSystem>().nearestPoint(p, 6.0f).value_or(p));
        }
        return found;
    }

    engine::Engine world;
    engine::NavMeshSurface* surface = nullptr;
};

// The pursued target runs round the town centre.
glm::vec3 targetAt(long frame) {
    // 0.15 rad/s on a 20 m circle is 3 m/s, a little slower than kSpeed, so agents can close in.
    // The place depends on the frame number alone, which gives both pursuits the same target.
    const float a = static_cast<float>(frame) * kFrame * 0.15f;
    return {20.0f * std::cos(a), 0.0f, 20.0f * std::sin(a)};
}

// One navigation frame: every agent is sent to the target, then the system walks them all.
void BM_NavigationPursuit(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Town town;
    std::vector<engine::NavMeshAgent*> agents;
    for (const glm::vec3& p : town.starts(n)) {
        engine::GameObject& o = town.world.createObject("Agent");
        o.transform().localPosition = p;
        auto* agent = o.addComponent<engine::NavMeshAgent>();
        agent->speed = kSpeed;
        agent->stoppingDistance = kStop;
        agents.push_back(agent);
    }
    long frame = 0;
    // Calls the navigation service directly instead of stepping the world, so the timed part holds
    // the new destinations and the walk but no other engine work.
    auto tick = [&] {
        const glm::vec3 target = targetAt(frame++);
        for (engine::NavMeshAgent* agent : agents) agent->SetDestination(target);
        town.world.service<engine::NavigationSystem>().update(kFrame);
    };
    tick();

    for (auto _ : state) tick();

    benchmark::DoNotOptimize(agents.front()->remainingDistance());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_NavigationPursuit)->Arg(50)->Arg(200)->Arg(1000);

// Baseline: the same pursuit written straight on Detour path corridors over the same mesh.
class RawPursuit {
public:
    RawPursuit(Town& town, int n)
        : mesh_(engine::buildNavMesh(engine::collectStaticGeometry(town.world), town.surface->settings())) {
        query_->init(mesh_.get(), 4096);
        for (const glm::vec3& p : town.starts(n)) {
            // A corridor owns a raw path buffer, so agents are held by pointer and stay put while
            // the vector grows.
            agents_.push_back(std::make_unique<Agent>());
            agents_.back()->corridor.init(kMaxPath);
            agents_.back()->start = p;
        }
    }
    // Runs before the members are destroyed, so the query is freed while its mesh still exists.
    ~RawPursuit() { dtFreeNavMeshQuery(query_); }
    RawPursuit(const RawPursuit&) = delete;
    RawPursuit& operator=(const RawPursuit&) = delete;

    void frame(const glm::vec3& target) {
        // At most 64 repeat plans a frame. With 1,000 agents going stale together, the plans are
        // spread over 16 frames (1000 / 64 = 15.6).
        int budget = 64;
        for (auto& agent : agents_) {
            agent->sincePlan += kFrame;
            // A plan goes stale after half a second, and only if the target has left the planned
            // spot by more than 0.25 m.
            const bool stale = agent->sincePlan >= 0.5f && glm::distance(target, agent->planned) > 0.25f;
            // The first plan ignores the budget, which only stale agents draw on. One that comes
            // too late keeps its corridor, has the end of it dragged to the target, and asks again
            // next frame.
            if (!agent->plannedOnce || (stale && budget-- > 0))
                plan(*agent, target);
            else
                agent->corridor.moveTargetPosition(&target.x, query_, &filter_);
            walk(*agent);
        }
    }
    float remaining() const { return agents_.front()->remaining; }

private:
    static constexpr int kMaxPath = 256;
    static constexpr int kMaxCorners = 16;

    struct Agent {
        dtPathCorridor corridor;
        glm::vec3 start{0.0f};
        glm::vec3 planned{0.0f};
        float sincePlan = 0.0f;
        float remaining = 0.0f;
        bool plannedOnce = false;
    };

    void plan(Agent& agent, const glm::vec3& target) {
        const float near[3] = {1.0f, 2.0f, 1.0f};
        const float far[3] = {2.0f, 4.0f, 2.0f};
        dtPolyRef startRef = 0;
        dtPolyRef endRef = 0;
        float start[3];
        float end[3];
        const float* from = agent.plannedOnce ? agent.corridor.getPos() : &agent.start.x;
        query_->findNearestPoly(from, near, &filter_, &startRef, start);
        query_->findNearestPoly(&target.x, far, &filter_, &endRef, end);
        dtPolyRef path[kMaxPath];
        int count = 0;
        query_->findPath(startRef, endRef, start, end, &filter_, path, &count, kMaxPath);
        // reset shrinks the corridor to the start polygon, so it has to come before setCorridor
        // puts the new path in.
        agent.corridor.reset(startRef, start);
        agent.corridor.setCorridor(end, path, count);
        agent.planned = target;
        agent.sincePlan = 0.0f;
        agent.plannedOnce = true;
    }

    // Sums the straight legs through the corners for the distance left, then moves one frame along
    // the first leg.
    void walk(Agent& agent) {
        float corners[kMaxCorners * 3];
        unsigned char flags[kMaxCorners];
        dtPolyRef polys[kMaxCorners];
        const int count = agent.corridor.findCorners(corners, flags, polys, kMaxCorners, query_, &filter_);
        glm::vec3 at(agent.corridor.getPos()[0], agent.corridor.getPos()[1], agent.corridor.getPos()[2]);
        float length = 0.0f;
        glm::vec3 from = at;
        for (int i = 0; i < count; ++i) {
            const glm::vec3 c(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
            length += glm::distance(from, c);
            from = c;
        }
        // At full speed a frame covers 3.5 / 60 = 0.058 m. Within that of the stopping distance
        // the step shrinks: with 1.03 m left it is 0.03 m, and at 1 m or less the agent stays.
        const float travel = std::min(kSpeed * kFrame, length - kStop);
        agent.remaining = length;
        // Also guards the read of the first corner below, which is unset when count is 0.
        if (count == 0 || travel <= 0.0f) return;
        const glm::vec3 first(corners[0], corners[1], corners[2]);
        const float leg = glm::distance(at, first);
        // Cut at the first corner, so an agent near a turn ends the frame on the corner rather
        // than past it.
        const glm::vec3 goal = at + (first - at) * (std::min(travel, leg) / leg);
        agent.corridor.movePosition(&goal.x, query_, &filter_);
        agent.remaining = length - travel;
    }

    engine::NavMeshPtr mesh_;
    dtNavMeshQuery* query_ = dtAllocNavMeshQuery();
    dtQueryFilter filter_;
    std::vector<std::unique_ptr<Agent>> agents_;
};

void BM_RawCorridorPursuit(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Town town;
    RawPursuit raw(town, n);
    long frame = 0;
    // The first frame plans for the whole crowd at once and is left out of the timing, as in the
    // engine's version.
    raw.frame(targetAt(frame++));

    for (auto _ : state) raw.frame(targetAt(frame++));

    benchmark::DoNotOptimize(raw.remaining());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RawCorridorPursuit)->Arg(50)->Arg(200)->Arg(1000);

const char* const kStreet = "Save Woman Before Get Killed";
const char* const kStreetFile = "scenes/street.json";

// A cache folder of its own for the length of a benchmark, empty at first.
class ScratchCache {
public:
    ScratchCache() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sniper-bench-XXXXXX").string();
        // mkdtemp writes the real name over the X's in pattern, so the path is taken from it
        // afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        // Kept as an optional, so the destructor can tell a variable that was unset from one that
        // was empty.
        if (const char* old = std::getenv("XDG_CACHE_HOME")) old_ = old;
        setenv("XDG_CACHE_HOME", path_.c_str(), 1);
    }
    ~ScratchCache() {
        if (old_)
            setenv("XDG_CACHE_HOME", old_->c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchCache(const ScratchCache&) = delete;
    ScratchCache& operator=(const ScratchCache&) = delete;

    // Only the navigation entries: pictures drawn into the folder stay, as on a player's machine.
    void forgetNavigation() const {
        std::error_code ignored;
        std::filesystem::remove_all(path_ / "sniper-scope" / "navigation", ignored);
    }

private:
    std::filesystem::path path_;
    std::optional<std::string> old_;
};

// The street's static geometry and surface settings as its navigation sees them before it starts.
struct StreetGeometry {
    StreetGeometry() {
        // The engine is gone when the constructor ends; the geometry and settings are kept as
        // values for the benchmarks. The scene is built but not stepped.
        engine::Engine world;
        prepareEngine(world, SNIPER_BENCH_ASSETS);
        engine::SceneBuild build(world, world.registry(), world.loader(), kStreetFile);
        build.buildScene(engine::ContentFile::read(world.loader().assetRoot(), kStreetFile));
        const std::vector<engine::GameObject*> roots = world.roots();
        geometry = engine::collectStaticGeometry(roots);
        for (engine::GameObject* root : roots)
            for (const auto* surface : root->getComponentsInChildren<engine::NavMeshSurface>(true))
                settings = surface->settings();
    }

    engine::NavGeometry geometry;
    engine::NavMeshSettings settings;
};

// The street's mesh built from its colliders, as a cold cache or a changed level does it.
void BM_StreetNavMeshBuiltFresh(benchmark::State& state) {
    const StreetGeometry street;
    for (auto _ : state) benchmark::DoNotOptimize(engine::buildNavMesh(street.geometry, street.settings));
}
BENCHMARK(BM_StreetNavMeshBuiltFresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same mesh read back from its cache entry: file, checksum and Detour's tiles.
void BM_StreetNavMeshLoadedFromCache(benchmark::State& state) {
    // Comes first, so the entry is stored in the scratch folder, and is destroyed last.
    const ScratchCache scratch;
    const StreetGeometry street;
    const engine::NavMeshCache cache;
    const std::uint64_t key = engine::NavMeshCache::key(street.geometry, street.settings);
    // Stored once under the key that the loop asks for; a refused entry ends the run with the
    // reason.
    cache.store(key, kStreet, *engine::buildNavMesh(street.geometry, street.settings));
    for (auto _ : state) {
        engine::NavMeshCache::Found found = cache.load(key);
        if (!found.mesh) state.SkipWithError(("cache refused: " + found.refusal).c_str());
        benchmark::DoNotOptimize(found.mesh);
    }
}
BENCHMARK(BM_StreetNavMeshLoadedFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// The longest of the first second of frames of a headless street load.
double longestFrameOfStreetLoad() {
    engine::Engine world;
    prepareEngine(world, SNIPER_BENCH_ASSETS);
    world.setPrefs(std::make_unique<engine::MemoryPrefStore>());
    world.scenes().load(kStreet);
    double longest = 0.0;
    for (int frame = 0; frame < 60; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        world.step(1.0f / 60.0f);
        longest = std::max(longest,
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return longest;
}

// Each run's time is its longest frame: with the navigation cache emptied before each load (0), or
// kept from the load before (1). A first load, untimed, draws the pictures into the scratch cache.
void BM_StreetLoadLongestFrame(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    const ScratchCache scratch;
    // This load also fills the navigation cache, so the first timed warm run already finds its
    // mesh.
    longestFrameOfStreetLoad();
    double worst = 0.0;
    for (auto _ : state) {
        if (!warm) scratch.forgetNavigation();
        const double longest = longestFrameOfStreetLoad();
        state.SetIterationTime(longest);
        worst = std::max(worst, longest);
    }
    state.counters["worst_frame_ms"] = 1000.0 * worst;
}
// Manual time counts one frame of each load, far less than the load takes, so the number of loads
// is fixed instead of left to a time target.
BENCHMARK(BM_StreetLoadLongestFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace
