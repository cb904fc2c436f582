/*
 * Checks how navigation meshes are stored on disk, found again and thrown out, using a small level
 * and a real street scene. Engines in a test hand meshes on through the cache folder, so whether a
 * later one reports its mesh as built, cached or prepared shows what an earlier one left there. A
 * level is made of held objects, may be prepared in advance, and is then released and stepped one
 * frame, after which the mesh's origin can be read. Log lines are counted to show how often a
 * build, refusal or warning took place.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/ContentFile.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneBuild.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationCheck.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/CacheHome.h"
#include "support/GameFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Origin = NavigationSystem::MeshOrigin;

constexpr float kFrame = 1.0f / 60.0f;
// The name the scene list knows and the file the scene is read from; both must mean the same
// scene, since tests mix them.
const char* const kStreet = "Save Woman Before Get Killed";
const char* const kStreetFile = "scenes/street.json";

// Ground with a wall across it, built held. Moving the wall stands for an edited level.
std::vector<GameObject*> heldLevel(Engine& engine, float wallShift = 0.0f) {
    const auto box = [&engine](const glm::vec3& at, const glm::vec3& size) {
        GameObject& object = engine.createHeld("Box");
        object.transform().localPosition = at;
        object.addComponent<BoxCollider>()->size = size;
        return &object;
    };
    // The ground's top lies at height 0. The wall is 12 wide, so it covers x from -6 to 6, or from
    // -2 to 10 when shifted by 4. Tests rely on the order: ground, wall, and the surface last.
    std::vector<GameObject*> roots{box({0.0f, -0.5f, 0.0f}, {24.0f, 1.0f, 24.0f}),
                                   box({wallShift, 1.0f, 0.0f}, {12.0f, 2.0f, 0.4f})};
    roots.push_back(&engine.createHeld("Surface"));
    roots.back()->addComponent<NavMeshSurface>();
    return roots;
}

void start(Engine& engine, const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) engine.release(*root);
    engine.step(kFrame);
}

Origin playLevel(Engine& engine, float wallShift = 0.0f) {
    start(engine, heldLevel(engine, wallShift));
    return engine.service<NavigationSystem>().meshOrigin();
}

std::vector<std::vector<glm::vec3>> paths(Engine& engine) {
    // The straight line of each trip crosses the origin, which the wall covers in both the plain
    // and the shifted level, so a path has to go round one end of it.
    const std::vector<std::pair<glm::vec3, glm::vec3>> trips{
        {{0.0f, 0.0f, -4.0f}, {0.0f, 0.0f, 4.0f}},
        {{-8.0f, 0.0f, -8.0f}, {8.0f, 0.0f, 8.0f}},
        {{5.0f, 0.0f, -3.0f}, {-5.0f, 0.0f, 3.0f}},
    };
    std::vector<std::vector<glm::vec3>> found;
    for (const auto& [from, to] : trips)
        found.push_back(engine.service<NavigationSystem>().findPath(from, to));
    return found;
}

std::size_t linesWith(Engine& engine, const std::string& fragment) {
    const auto& lines = engine.log().lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    }));
}

// Asks until the system answers ready; the number of answers it took.
int prepareUntilReady(Engine& engine, const std::vector<GameObject*>& roots) {
    NavigationSystem& navigation = engine.service<NavigationSystem>();
    // Starts at 1 for the call made before the first sleep, so a result of 1 means ready at once.
    // The 30 s limit keeps an unfinished build from hanging the run; the count is returned then
    // too.
    int calls = 1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!navigation.prepareScene(roots) && std::chrono::steady_clock::now() < until) {
        ++calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return calls;
}

std::vector<std::uint8_t> readBytes(const fs::path& file) {
    // A file that cannot be opened gives an empty vector. Stream buffer iterators keep whitespace
    // bytes, which formatted reading would skip.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before an engine reads the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class NavMeshCacheTest : public ::testing::Test {
protected:
    fs::path folder() const { return home_.path() / "sniper-scope" / "navigation"; }
    std::vector<fs::path> entries() const {
        std::vector<fs::path> found;
        std::error_code error;
        // With the error code, a folder that does not exist yet gives an empty list instead of an
        // exception.
        for (fs::directory_iterator it(folder(), error), end; !error && it != end; it.increment(error))
            found.push_back(it->path());
        std::sort(found.begin(), found.end());
        return found;
    }
    // Doubles as a check that exactly one entry exists: any other number throws, which GoogleTest
    // reports as a failure.
    fs::path onlyEntry() const {
        const std::vector<fs::path> all = entries();
        if (all.size() != 1) throw std::runtime_error(std::to_string(all.size()) + " cache entries");
        return all.front();
    }

    testsupport::CacheHome home_;
};

TEST_F(NavMeshCacheTest, ACachedMeshGivesTheSamePathsAsAFreshBuild) {
    std::vector<std::vector<glm::vec3>> fresh;
    {
        Engine first;
        ASSERT_EQ(playLevel(first), Origin::Built);
        fresh = paths(first);
    }
    // Without this, two empty results would compare equal below and prove nothing.
    for (const auto& path : fresh) ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(onlyEntry().extension(), ".nav");

    Engine second;
    EXPECT_EQ(playLevel(second), Origin::Cached);
    EXPECT_EQ(linesWith(second, "built the mesh"), 0u);
    EXPECT_EQ(paths(second), fresh);
}

TEST_F(NavMeshCacheTest, OnlyAChangedStaticColliderChangesTheKey) {
    Engine level;
    const std::vector<GameObject*> roots = heldLevel(level);
    const NavMeshSettings settings = roots.back()->getComponent<NavMeshSurface>()->settings();
    const std::uint64_t key = NavMeshCache::key(collectStaticGeometry(roots), settings);
    const auto keyAfter = [&](const std::function<void()>& change) {
        change();
        return NavMeshCache::key(collectStaticGeometry(roots), settings);
    };

    EXPECT_EQ(keyAfter([&] {
                  // The crate hangs below the ground, one of the roots scanned, so it is the
                  // Rigidbody that keeps it out of the key.
                  GameObject& crate = level.createHeld("Crate", roots[0]);
                  crate.addComponent<BoxCollider>();
                  crate.addComponent<Rigidbody>();
              }),
              key)
        << "something that moves is no level geometry";
    roots[1]->transform().localPosition.x += 0.5f;
    const std::uint64_t moved = NavMeshCache::key(collectStaticGeometry(roots), settings);
    EXPECT_NE(moved, key);
    NavMeshSettings wider = settings;
    wider.agentRadius *= 2.0f;
    // Compared with the key of the moved wall, not the first key, so that the agent radius is the
    // sole difference.
    EXPECT_NE(NavMeshCache::key(collectStaticGeometry(roots), wider), moved);
}

TEST_F(NavMeshCacheTest, AnEditedLevelRebuildsAndReplacesItsStaleEntry) {
    std::vector<std::vector<glm::vec3>> before;
    {
        Engine first;
        ASSERT_EQ(playLevel(first), Origin::Built);
        before = paths(first);
    }
    const fs::path old = onlyEntry();

    Engine edited;
    EXPECT_EQ(playLevel(edited, 4.0f), Origin::Built);
    EXPECT_NE(paths(edited), before);
    // The changed key gives the new file another name, and onlyEntry would throw if the old file
    // were still there.
    EXPECT_NE(onlyEntry(), old) << "the stale entry stays beside the new one";
}

TEST_F(NavMeshCacheTest, ADamagedOrMismatchedEntryIsRefusedWithAReasonAndRebuilt) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&, const std::vector<std::uint8_t>& other)> damage;
        const char* reason;
    };
    // A file cut to 12 bytes lacks its full header, while one cut to half still has it and fails
    // on the checksum. Another level's entry is intact, so it gets past the checksum and is caught
    // by the key it carries.
    const std::vector<Case> cases{
        {"bad magic", [](auto& bytes, auto&) { bytes[0] ^= 0xff; }, "bad magic"},
        {"cut inside the header", [](auto& bytes, auto&) { bytes.resize(12); }, "cut short"},
        {"cut inside a tile", [](auto& bytes, auto&) { bytes.resize(bytes.size() / 2); }, "checksum"},
        {"a flipped byte", [](auto& bytes, auto&) { bytes[bytes.size() - 40] ^= 0x10; }, "checksum"},
        {"bytes past the end", [](auto& bytes, auto&) { bytes.push_back(0); }, "checksum"},
        {"another level's mesh", [](auto& bytes, auto& other) { bytes = other; }, "key does not match"},
    };
    std::vector<std::uint8_t> other;
    {
        Engine elsewhere;
        playLevel(elsewhere, 4.0f);
        other = readBytes(onlyEntry());
        // Removed so that the loop below finds just the entry its own seeding engine writes.
        fs::remove(onlyEntry());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Engine seeding;
            playLevel(seeding);
        }
        const fs::path entry = onlyEntry();
        std::vector<std::uint8_t> bytes = readBytes(entry);
        c.damage(bytes, other);
        writeBytes(entry, bytes);

        // The second of three engines per case: the first wrote the entry, this one must refuse it
        // and rebuild, and the third must load what this one wrote back.
        Engine refusing;
        EXPECT_EQ(playLevel(refusing), Origin::Built);
        EXPECT_TRUE(refusing.service<NavigationSystem>().hasMesh());
        EXPECT_EQ(linesWith(refusing, "refused the cached mesh " + entry.string()), 1u);
        EXPECT_EQ(linesWith(refusing, c.reason), 1u);
        Engine after;
        EXPECT_EQ(playLevel(after), Origin::Cached) << "the rebuilt mesh was not written back";
        fs::remove(entry);
    }
}

TEST_F(NavMeshCacheTest, AnUnwritableCacheFolderPlaysOnAndSaysSoOnce) {
    const fs::path notAFolder = home_.path() / "file";
    std::ofstream(notAFolder) << "x";
    // A regular file stands where the cache root belongs, so creating a folder under it fails even
    // for a user whom permission bits do not stop.
    setenv("XDG_CACHE_HOME", notAFolder.c_str(), 1);
    Engine engine;
    ASSERT_EQ(playLevel(engine), Origin::Built);
    // A second surface forces a second build, as nothing could be stored, yet the complaint about
    // the folder must not be repeated.
    engine.createObject("Again").addComponent<NavMeshSurface>();
    engine.step(kFrame);

    EXPECT_EQ(linesWith(engine, "built the mesh"), 2u);
    EXPECT_EQ(linesWith(engine, "cannot write the cache folder"), 1u);
    EXPECT_FALSE(paths(engine).front().empty());
}

TEST_F(NavMeshCacheTest, APreparedSceneIsBuiltOnAWorkerAndItsSurfaceTakesTheMesh) {
    {
        Engine cold;
        const std::vector<GameObject*> roots = heldLevel(cold);
        // More than one answer shows that the first call returned before the build was done, so
        // the caller was not blocked.
        EXPECT_GT(prepareUntilReady(cold, roots), 1) << "the first answer came before any build";
        EXPECT_FALSE(cold.service<NavigationSystem>().hasMesh()) << "a mesh in use before the scene started";
        start(cold, roots);
        // Together with the single build line, this proves the surface took the waiting mesh;
        // building its own would log a second line.
        EXPECT_EQ(cold.service<NavigationSystem>().meshOrigin(), Origin::Prepared);
        EXPECT_EQ(linesWith(cold, "built the mesh"), 1u);
        EXPECT_FALSE(paths(cold).front().empty());
    }
    Engine warm;
    const std::vector<GameObject*> roots = heldLevel(warm);
    EXPECT_EQ(prepareUntilReady(warm, roots), 1) << "a cached mesh is a few milliseconds' work";
    start(warm, roots);
    // Prepared, not Cached, although the data came from disk: the origin tells how the surface got
    // its mesh.
    EXPECT_EQ(warm.service<NavigationSystem>().meshOrigin(), Origin::Prepared);
    EXPECT_EQ(linesWith(warm, "built the mesh"), 0u);
}

TEST_F(NavMeshCacheTest, APreparationIsOnlyTakenForTheGeometryItSaw) {
    Engine engine;
    const std::vector<GameObject*> scenery{&engine.createHeld("Scenery")};
    EXPECT_EQ(prepareUntilReady(engine, scenery), 1) << "a scene without a surface waits for nothing";

    const std::vector<GameObject*> roots = heldLevel(engine);
    prepareUntilReady(engine, roots);
    // Moves the wall between preparing and releasing, so the prepared mesh no longer fits what the
    // surface finds and a new one must be built.
    roots[1]->transform().localPosition.x = 4.0f;
    start(engine, roots);
    EXPECT_EQ(engine.service<NavigationSystem>().meshOrigin(), Origin::Built);
    EXPECT_EQ(linesWith(engine, "changed after the scene was prepared"), 1u);
}

// The street's buildings, street and cars place their colliders only when created, after preparing.
TEST_F(NavMeshCacheTest, TheHeldStreetIsPreparedWithTheGeometryItHasOnceCreated) {
    Engine engine;
    testsupport::prepareHeadlessGame(engine);
    engine.scenes().setActive(engine.scenes().indexOf(kStreet));
    SceneBuild build(engine, engine.registry(), engine.loader(), kStreetFile);
    build.buildScene(ContentFile::read(engine.loader().assetRoot(), kStreetFile));
    const std::vector<GameObject*> roots = engine.roots();

    // Has to come before the release, while the objects are still held, so the preparation must
    // foresee colliders that do not exist yet.
    prepareUntilReady(engine, roots);
    build.release();
    engine.step(kFrame);
    EXPECT_EQ(engine.service<NavigationSystem>().meshOrigin(), Origin::Prepared);
    EXPECT_EQ(linesWith(engine, "changed after the scene was prepared"), 0u);
}

TEST_F(NavMeshCacheTest, TheCheckRefusesAStreetEntryThatDoesNotLoadAndTellsOfAStaleOne) {
    // Uses a new engine for each check, so no mesh is carried over in an engine. Damage comes back
    // as a problem, while a stale entry is mentioned only in the notices.
    const auto check = [](std::string& notices) {
        Engine engine;
        testsupport::prepareHeadlessGame(engine);
        std::vector<std::string> problems;
        std::ostringstream told;
        checkNavigationCache(engine, problems, told);
        notices = told.str();
        return problems;
    };
    std::string notices;
    EXPECT_TRUE(check(notices).empty()) << "a missing entry is no problem";
    EXPECT_EQ(notices, "");

    const auto play = [] {
        Engine engine;
        testsupport::prepareHeadlessGame(engine);
        engine.scenes().load(kStreet);
        engine.step(kFrame);
        return engine.service<NavigationSystem>().meshOrigin();
    };
    ASSERT_EQ(play(), Origin::Prepared) << "a load prepares the scene, building and storing its mesh";
    const fs::path entry = onlyEntry();
    EXPECT_TRUE(check(notices).empty());
    EXPECT_EQ(notices, "");

    std::vector<std::uint8_t> bytes = readBytes(entry);
    bytes[bytes.size() / 2] ^= 0x01;
    writeBytes(entry, bytes);
    const std::vector<std::string> problems = check(notices);
    ASSERT_EQ(problems.size(), 1u);
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(problems[0].rfind(std::string(kStreetFile) +
                                    ": World: NavMeshSurface: -: the cached navigation mesh " +
                                    entry.string() + " is damaged",
                                0),
              0u)
        << problems[0];

    // The entry of the street's geometry before an edit: kept under another key, naming the street.
    const fs::path stale = folder() / NavMeshCache::entry(0x5eed);
    // Flipping the same bit again restores the good contents, so after the rename only the key in
    // the file name is wrong and the entry counts as stale, not damaged.
    bytes[bytes.size() / 2] ^= 0x01;
    writeBytes(entry, bytes);
    fs::rename(entry, stale);
    EXPECT_TRUE(check(notices).empty());
    EXPECT_NE(notices.find("the cached mesh " + stale.string() + " is stale"), std::string::npos) << notices;

    // No entry has the right name now, so the load must build again. The unchanged geometry gives
    // the same key, and so the same path as before.
    EXPECT_EQ(play(), Origin::Prepared);
    EXPECT_EQ(onlyEntry(), entry) << "the stale entry outlived the rebuild";
}

}  // namespace
}  // namespace engine
