/*
 * Sets the engine's physics beside plain Bullet, first for ray casts into a crowd of box rigs,
 * then for one fixed step of a scene with resting bodies, triggers and movers. Both sides take
 * positions and rays from the same free functions, so the engine's figures can be read against the
 * raw ones. Between these, firstRayAfter measures what a change to some rigs adds to the next ray.
 * The step scenes settle in their constructors, so timing starts on a world already at rest.
 */
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Statistics.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kCharacters = 100;
constexpr int kRays = 256;
constexpr float kSpacing = 3.0f;

// A limb of a rig: parent index (-1 for the hips), local offset and box size.
struct Limb {
    int parent;
    glm::vec3 offset;
    glm::vec3 size;
};

// Fifteen limbs: hips, spine, chest, neck, head, two arms of three, two legs of two.
const std::vector<Limb>& rigLayout() {
    // Parents stand before their children, because limbCentres and buildCrowd look up
    // placed[limb.parent] while they fill that list.
    static const std::vector<Limb> limbs = {
        {-1, {0.0f, 1.0f, 0.0f}, {0.35f, 0.2f, 0.2f}},    {0, {0.0f, 0.2f, 0.0f}, {0.3f, 0.2f, 0.18f}},
        {1, {0.0f, 0.2f, 0.0f}, {0.4f, 0.25f, 0.2f}},     {2, {0.0f, 0.2f, 0.0f}, {0.1f, 0.1f, 0.1f}},
        {3, {0.0f, 0.15f, 0.0f}, {0.22f, 0.25f, 0.22f}},  {2, {-0.3f, 0.05f, 0.0f}, {0.25f, 0.1f, 0.1f}},
        {5, {-0.28f, 0.0f, 0.0f}, {0.25f, 0.09f, 0.09f}}, {6, {-0.22f, 0.0f, 0.0f}, {0.12f, 0.08f, 0.1f}},
        {2, {0.3f, 0.05f, 0.0f}, {0.25f, 0.1f, 0.1f}},    {8, {0.28f, 0.0f, 0.0f}, {0.25f, 0.09f, 0.09f}},
        {9, {0.22f, 0.0f, 0.0f}, {0.12f, 0.08f, 0.1f}},   {0, {-0.12f, -0.3f, 0.0f}, {0.14f, 0.4f, 0.14f}},
        {11, {0.0f, -0.42f, 0.0f}, {0.12f, 0.4f, 0.12f}}, {0, {0.12f, -0.3f, 0.0f}, {0.14f, 0.4f, 0.14f}},
        {13, {0.0f, -0.42f, 0.0f}, {0.12f, 0.4f, 0.12f}},
    };
    return limbs;
}

// Ten rigs to a row: rig 23 stands at x = 3 * 3 = 9 and z = 10 + 2 * 3 = 16.
glm::vec3 characterOrigin(int i) { return {(i % 10) * kSpacing, 0.0f, 10.0f + (i / 10) * kSpacing}; }

// World placement of every limb box, as the engine's transforms give it.
std::vector<glm::vec3> limbCentres() {
    // Adding offsets is enough because the rigs are built without rotation or scale; a head ends
    // up at 1 + 0.2 + 0.2 + 0.2 + 0.15 = 1.75 m. The list runs rig by rig in layout order, which
    // BM_RawRayTest relies on to find each box's size.
    std::vector<glm::vec3> centres;
    for (int c = 0; c < kCharacters; ++c) {
        std::vector<glm::vec3> placed;
        for (const Limb& limb : rigLayout()) {
            const glm::vec3 base = limb.parent < 0 ? characterOrigin(c) : placed[limb.parent];
            placed.push_back(base + limb.offset);
        }
        centres.insert(centres.end(), placed.begin(), placed.end());
    }
    return centres;
}

struct Ray {
    glm::vec3 from, to;
};

// Shots from a sniper's perch at limbs across the crowd, some of them near misses.
std::vector<Ray> shots() {
    const std::vector<glm::vec3> targets = limbCentres();
    std::vector<Ray> rays;
    const glm::vec3 perch(13.5f, 12.0f, -40.0f);
    for (int i = 0; i < kRays; ++i) {
        // 37 shares no factor with the 1,500 limbs, so the 256 rays pick different ones. For i =
        // 41 that is limb 1517 - 1500 = 17, the chest of rig 1, aimed 2 * 0.15 = 0.3 m above its
        // centre.
        const glm::vec3 target = targets[(i * 37) % targets.size()] + glm::vec3(0.0f, (i % 3) * 0.15f, 0.0f);
        rays.push_back({perch, perch + glm::normalize(target - perch) * 200.0f});
    }
    return rays;
}

// Returns the hips of every rig.
std::vector<engine::GameObject*> buildCrowd(engine::Engine& world) {
    std::vector<engine::GameObject*> hips;
    for (int c = 0; c < kCharacters; ++c) {
        std::vector<engine::GameObject*> placed;
        for (const Limb& limb : rigLayout()) {
            engine::GameObject* parent = limb.parent < 0 ? nullptr : placed[limb.parent];
            engine::GameObject& object = world.createObject("Limb", parent);
            object.transform().localPosition =
                limb.parent < 0 ? characterOrigin(c) + limb.offset : limb.offset;
            object.addComponent<engine::BoxCollider>()->size = limb.size;
            placed.push_back(&object);
        }
        hips.push_back(placed.front());
    }
    return hips;
}

bool cast(engine::Engine& world, const Ray& ray) {
    // The range repeats the ray length set in shots; change both together.
    return world.service<engine::PhysicsWorld>().raycast(ray.from, ray.to - ray.from, 200.0f).has_value();
}

// Ray casts through PhysicsWorld against about 1,500 limb colliders of 100 rigs.
void BM_PhysicsWorldRaycast(benchmark::State& state) {
    engine::Engine world;
    buildCrowd(world);
    world.step(engine::Time::kFixedDeltaTime);
    const std::vector<Ray> rays = shots();
    std::size_t next = 0;
    int hits = 0;
    for (auto _ : state) hits += cast(world, rays[next++ % rays.size()]);
    benchmark::DoNotOptimize(hits);
    // Same rays and boxes as in BM_RawRayTest, so the two shares should come out close.
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsWorldRaycast);

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each frame is stepped and range(0) rigs are changed by `change` (untimed, given the rigs' limbs in build
// order and the frame's sway); then the frame's first ray and the next one are timed. `ratio` is the first
// ray's time over the next one's across the run.
template <typename Change>
void firstRayAfter(benchmark::State& state, Change change) {
    engine::Engine world;
    const std::vector<engine::GameObject*> hips = buildCrowd(world);
    world.step(engine::Time::kFixedDeltaTime);
    const std::vector<Ray> rays = shots();
    const auto changing = static_cast<std::size_t>(state.range(0));
    std::size_t next = 0;
    int hits = 0;
    float sway = 0.01f;
    double firstSeconds = 0.0;
    double nextSeconds = 0.0;
    for (auto _ : state) {
        world.step(engine::Time::kFixedDeltaTime);
        // Flipping the sign moves the rigs to and fro by 1 cm, so they do not drift over a long
        // run.
        sway = -sway;
        for (std::size_t r = 0; r < changing; ++r) change(*hips[r], sway);
        // The clock starts after the change, so the first ray carries any cost the change has put
        // off until a query, and the second ray shows the cost without it.
        auto start = std::chrono::steady_clock::now();
        hits += cast(world, rays[next++ % rays.size()]);
        const double first = secondsSince(start);
        start = std::chrono::steady_clock::now();
        // Two rays a frame out of 256 means the first is always an even entry and this one an odd
        // one; the two averages are over different rays.
        hits += cast(world, rays[next++ % rays.size()]);
        const double second = secondsSince(start);
        firstSeconds += first;
        nextSeconds += second;
        state.SetIterationTime(first + second);
    }
    benchmark::DoNotOptimize(hits);
    const double frames = static_cast<double>(state.iterations());
    state.counters["first_ns"] = firstSeconds / frames * 1e9;
    state.counters["next_ns"] = nextSeconds / frames * 1e9;
    // A ratio near 1 means the change made the first ray no dearer.
    state.counters["ratio"] = firstSeconds / nextSeconds;
}

// Rigs carried by their hips: every limb moves, none turns.
void BM_FirstRayAfterMovedRigs(benchmark::State& state) {
    firstRayAfter(state,
                  [](engine::GameObject& hips, float sway) { hips.transform().localPosition.x += sway; });
}
// Arg(0) changes no rig and so gives the ratio to hold the others against.
BENCHMARK(BM_FirstRayAfterMovedRigs)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->UseManualTime()
    ->Repetitions(9)
    ->ComputeStatistics("min", lowest)
    ->ReportAggregatesOnly();

// Rigs posed as an animation does: the hips step and the two rows of limbs below them turn about their
// joints, so every limb but the hips turns in the world.
void BM_FirstRayAfterPosedRigs(benchmark::State& state) {
    firstRayAfter(state, [](engine::GameObject& hips, float sway) {
        hips.transform().localPosition.x += sway;
        // 0.01 * 10 = 0.1 rad, about 5.7 degrees. The rotation is assigned, not added, so limbs
        // swing between two poses.
        const glm::quat bend = glm::angleAxis(sway * 10.0f, glm::vec3(1.0f, 0.0f, 0.0f));
        // The first row is the spine and two upper legs, the second the chest and lower legs;
        // neck, head and arms turn with the chest.
        for (engine::GameObject* limb : hips.children()) limb->transform().localRotation = bend;
        for (engine::GameObject* limb : hips.children())
            for (engine::GameObject* below : limb->children()) below->transform().localRotation = bend;
    });
}
BENCHMARK(BM_FirstRayAfterPosedRigs)
    ->Arg(1)
    ->UseManualTime()
    ->Repetitions(9)
    ->ComputeStatistics("min", lowest)
    ->ReportAggregatesOnly();

// Baseline: the same boxes as plain collision objects and Bullet's closest-hit ray test.
void BM_RawRayTest(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    // Bullet keeps plain pointers to shapes and objects, so these lists own them for the length of
    // the run.
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    const std::vector<glm::vec3> centres = limbCentres();
    for (std::size_t i = 0; i < centres.size(); ++i) {
        // Bullet boxes take half sizes. The remainder by 15 gives the limb within the rig: box 17
        // is limb 2.
        const glm::vec3 half = rigLayout()[i % rigLayout().size()].size * 0.5f;
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(shapes.back().get());
        objects.back()->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(centres[i].x, centres[i].y, centres[i].z)));
        world.addCollisionObject(objects.back().get());
    }
    world.updateAabbs();
    const std::vector<Ray> rays = shots();
    std::size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& ray = rays[next++ % rays.size()];
        const btVector3 from(ray.from.x, ray.from.y, ray.from.z);
        const btVector3 to(ray.to.x, ray.to.y, ray.to.z);
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        world.rayTest(from, to, result);
        hits += result.hasHit();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    // The objects are destroyed before the world, which was declared earlier, so they are taken
    // out of it here.
    for (auto& object : objects) world.removeCollisionObject(object.get());
}
BENCHMARK(BM_RawRayTest);

constexpr int kBodies = 200;
constexpr int kTriggers = 100;
constexpr int kMovers = 100;
// Both worlds run this long first, so resting bodies have gone to sleep before timing.
constexpr int kSettleSteps = 150;

// Unit boxes centred at 0.5 rest on the ground's top at y = 0, with gaps of 0.5 m. Their last row
// is at z = 13.5, clear of the triggers, whose centres start at z = 20.
glm::vec3 bodyStart(int i) { return {(i % 20) * 1.5f, 0.5f, (i / 20) * 1.5f}; }
glm::vec3 triggerAt(int i) { return {(i % 10) * 3.0f, 1.0f, 20.0f + (i / 10) * 3.0f}; }
// Movers sweep back and forth through the trigger rows; the offset depends on the step.
glm::vec3 moverAt(int i, long step) {
    // A cycle is 100 steps, 50 out and 50 back, and i * 7 staggers the movers. Mover 3 at step 54
    // has phase 0.75, which folds to 0.25 and gives x = 15. Since only i and the step count, both
    // worlds see the same motion.
    const float phase = static_cast<float>((step + i * 7) % 100) / 100.0f;
    const float x = (phase < 0.5f ? phase : 1.0f - phase) * 2.0f * 30.0f;
    return {x, 1.0f, 20.0f + (i % 10) * 3.0f};
}

// 200 resting bodies, 100 trigger volumes and 100 kinematic movers through the engine's world, events
// dispatched.
class EngineStepScene {
public:
    EngineStepScene() {
        engine::GameObject& ground = world_.createObject("Ground");
        ground.transform().localPosition = {0.0f, -0.1f, 0.0f};
        ground.addComponent<engine::BoxCollider>()->size = {200.0f, 0.2f, 200.0f};
        for (int i = 0; i < kBodies; ++i) {
            engine::GameObject& body = world_.createObject("Body");
            body.transform().localPosition = bodyStart(i);
            body.addComponent<engine::BoxCollider>();
            body.addComponent<engine::Rigidbody>();
        }
        for (int i = 0; i < kTriggers; ++i) {
            engine::GameObject& zone = world_.createObject("Zone");
            zone.transform().localPosition = triggerAt(i);
            auto* box = zone.addComponent<engine::BoxCollider>();
            box->size = glm::vec3(2.0f);
            box->isTrigger = true;
        }
        for (int i = 0; i < kMovers; ++i) {
            movers_.push_back(&world_.createObject("Mover"));
            movers_.back()->transform().localPosition = moverAt(i, 0);
            // Movers have a collider but no Rigidbody; advance moves them through their
            // transforms.
            movers_.back()->addComponent<engine::BoxCollider>()->size = glm::vec3(0.5f);
        }
        // Bullet's default is to let a body sleep after two seconds of little motion, so with a
        // shorter fixed step the count has to grow.
        for (int i = 0; i < kSettleSteps; ++i) advance();
    }

    void advance() {
        ++step_;
        for (int i = 0; i < kMovers; ++i) movers_[i]->transform().localPosition = moverAt(i, step_);
        // The physics service is stepped alone, so the time holds no other part of an engine
        // frame.
        world_.service<engine::PhysicsWorld>().step(engine::Time::kFixedDeltaTime);
    }

private:
    engine::Engine world_;
    std::vector<engine::GameObject*> movers_;
    long step_ = 0;
};

// The same scene as a raw Bullet world, kinematic movers placed by hand, one stepSimulation per step.
class RawStepScene {
public:
    RawStepScene() {
        world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Half sizes: the engine's ground measures 200 x 0.2 x 200.
        add(btVector3(100.0f, 0.1f, 100.0f), {0.0f, -0.1f, 0.0f}, 0.0f, btCollisionObject::CF_STATIC_OBJECT);
        for (int i = 0; i < kBodies; ++i) add(btVector3(0.5f, 0.5f, 0.5f), bodyStart(i), 1.0f, 0);
        for (int i = 0; i < kTriggers; ++i)
            add(btVector3(1.0f, 1.0f, 1.0f), triggerAt(i), 0.0f,
                btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        for (int i = 0; i < kMovers; ++i)
            movers_.push_back(add(btVector3(0.25f, 0.25f, 0.25f), moverAt(i, 0), 0.0f,
                                  btCollisionObject::CF_KINEMATIC_OBJECT));
        for (int i = 0; i < kSettleSteps; ++i) advance();
    }

    ~RawStepScene() {
        // bodies_ is destroyed before world_, so the world has to let go of the bodies first.
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
    }

    RawStepScene(const RawStepScene&) = delete;
    RawStepScene& operator=(const RawStepScene&) = delete;

    void advance() {
        ++step_;
        for (int i = 0; i < kMovers; ++i) {
            const glm::vec3 at = moverAt(i, step_);
            movers_[i]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        }
        // With zero substeps allowed Bullet makes one step of just this length instead of
        // collecting time into fixed substeps.
        world_.stepSimulation(engine::Time::kFixedDeltaTime, 0);
    }

private:
    btRigidBody* add(const btVector3& half, const glm::vec3& at, float mass, int flags) {
        shapes_.push_back(std::make_unique<btBoxShape>(half));
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (mass > 0.0f) shapes_.back()->calculateLocalInertia(mass, inertia);
        bodies_.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shapes_.back().get(), inertia)));
        btRigidBody& body = *bodies_.back();
        body.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        // Zero mass has already made Bullet set the static flag, so flags are added to it, not
        // replaced; they are set before addRigidBody, which reads them.
        body.setCollisionFlags(body.getCollisionFlags() | flags);
        // Movers must stay awake, or Bullet could stop following the places written by hand.
        if (flags & btCollisionObject::CF_KINEMATIC_OBJECT) body.setActivationState(DISABLE_DEACTIVATION);
        // Moving shapes meet static ones, as the engine's world pairs them.
        const bool fixed = flags & btCollisionObject::CF_STATIC_OBJECT;
        // fixed comes from the argument, not the body, because the movers also have zero mass yet
        // must meet the static triggers. Ground and triggers get a mask without StaticFilter, so
        // they form no pairs among themselves.
        world_.addRigidBody(&body, fixed ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter,
                            fixed ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter
                                  : btBroadphaseProxy::AllFilter);
        return &body;
    }

    // world_ is built from the addresses of the four members before it, so they have to be
    // declared first; shapes_ stands before bodies_ and so outlives them.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> movers_;
    long step_ = 0;
};

void BM_PhysicsWorldStep(benchmark::State& state) {
    EngineStepScene scene;
    for (auto _ : state) scene.advance();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsWorldStep);

// Baseline for the step above.
void BM_RawStepSimulation(benchmark::State& state) {
    RawStepScene scene;
    for (auto _ : state) scene.advance();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawStepSimulation);

// Both scenes stepped in turn, each step timed; `ratio` is the engine's time over raw Bullet's.
void BM_StepOverRawStep(benchmark::State& state) {
    EngineStepScene ours;
    RawStepScene raw;
    double oursSeconds = 0.0;
    double rawSeconds = 0.0;
    for (auto _ : state) {
        // Taking turns within one iteration lets a change in machine speed fall on both sides.
        auto start = std::chrono::steady_clock::now();
        ours.advance();
        const double engineStep = secondsSince(start);
        start = std::chrono::steady_clock::now();
        raw.advance();
        const double rawStep = secondsSince(start);
        oursSeconds += engineStep;
        rawSeconds += rawStep;
        state.SetIterationTime(engineStep + rawStep);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["ours_us"] = oursSeconds / steps * 1e6;
    state.counters["raw_us"] = rawSeconds / steps * 1e6;
    // 2 would mean that the engine's step takes twice as long as Bullet's.
    state.counters["ratio"] = oursSeconds / rawSeconds;
}
BENCHMARK(BM_StepOverRawStep)
    ->UseManualTime()
    ->Repetitions(9)
    ->ComputeStatistics("min", lowest)
    ->ReportAggregatesOnly();

}  // namespace
