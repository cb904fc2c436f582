/*
 * Loads small JSON scenes through the real scene loader and checks how a PathMover walks the
 * waypoints under its path object. A test builds the scene as JSON, the fixture writes it to a
 * temporary asset folder and loads it, and the engine is then stepped in fixed frames before
 * position, heading and arrivals are compared. Arrivals are seen through a separate Counter object
 * that the mover's onArrived event calls. Scenes that must be rejected take the same route, but
 * end in the text of the LoadError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/packages/PathMover.h"
#include "support/CallCounter.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;

// Twenty frames make a second, so the durations used here, such as 2.75 s or 55 frames, are whole
// numbers of frames.
constexpr float kFrame = 0.05f;

// Degrees from +Z toward +X of where an object faces.
float yawOf(const Transform& transform) {
    const glm::vec3 f = transform.forward();
    // Passing x before z puts 0 at +Z and 90 at +X. Height is left out, so climbing a slope does
    // not change the result.
    return glm::degrees(std::atan2(f.x, f.z));
}

// The order of the points is the order of the children, which is the order they are walked in.
json pathOf(const std::vector<glm::vec3>& points, const std::string& name = "Path") {
    json children = json::array();
    for (std::size_t i = 0; i < points.size(); ++i)
        children.push_back(
            {{"name", "P" + std::to_string(i)}, {"position", {points[i].x, points[i].y, points[i].z}}});
    return {{"name", name}, {"children", children}};
}

// Returns an array of two objects, with the walker at index 0 and its arrival counter after it.
// The path is not included, so the caller has to append an object with the matching name.
json walker(const std::string& name, const glm::vec3& at, float yaw, json fields,
            const std::string& path = "Path") {
    fields["path"] = path;
    fields["onArrived"] =
        json::array({{{"object", name + "Arrivals"}, {"component", "Counter"}, {"operation", "Count"}}});
    return json::array({
        {{"name", name},
         {"position", {at.x, at.y, at.z}},
         {"rotation", {0, yaw, 0}},
         {"components", {{{"type", "PathMover"}, {"fields", fields}}}}},
        {{"name", name + "Arrivals"}, {"components", {{{"type", "Counter"}}}}},
    });
}

class PathMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("build.json", R"({"scenes": []})");
        // The scenes name both component types by string, so they are registered before anything
        // is loaded.
        engine.registry().add<PathMover>();
        engine.registry().add<testsupport::Counter>();
        engine.setAssets(dir.path());
    }

    void load(const json& objects) {
        // The same file is overwritten on each load, so refusal messages begin with this path
        // whatever the test.
        dir.write("scenes/t.json", json{{"objects", objects}}.dump());
        engine.loader().loadScene("scenes/t.json");
    }
    std::string refusal(const json& objects) {
        try {
            load(objects);
        } catch (const LoadError& error) {
            return error.what();
        }
        // A scene that loads without an error gives a text that matches no expected message, so
        // the comparison fails and prints it.
        return "(accepted)";
    }
    // The object must exist, because the result of find is dereferenced unchecked.
    GameObject& at(const std::string& path) { return *engine.find(path); }
    PathMover& mover(const std::string& path) { return *at(path).getComponent<PathMover>(); }
    int arrivals(const std::string& name) {
        return at(name + "Arrivals").getComponent<testsupport::Counter>()->calls;
    }
    glm::vec3 position(const std::string& path) { return at(path).transform().position(); }

    // Declared before the engine, so it is destroyed after it and the asset folder outlives its
    // user.
    testsupport::TempDir dir;
    Engine engine;
};

void expectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << what << " axis " << i;
}

TEST_F(PathMoverTest, WalksItsPathOnceOrInLoopsFacingWhereItGoes) {
    const std::vector<glm::vec3> climb{{0, 0, 0}, {4, 0, 0}, {4, 1, 3}};
    const std::vector<glm::vec3> square{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
    const std::vector<glm::vec3> corner{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
    struct Case {
        const char* what;
        std::vector<glm::vec3> points;
        bool loop;
        float speed;
        float turnSpeed;
        glm::vec3 start;
        float seconds;
        glm::vec3 position;
        // Left empty where the heading is not checked.
        std::optional<float> yaw;
        bool moving;
        int arrivals;
    };
    // Distance is speed times seconds. At 2 m/s, 1 s gives 2 m of the 4 m leg, while 5 s gives 10
    // m, more than the 7.16 m of the whole climb, so the walker stops on the last point. Starting
    // 2 m before the first point, 3 m is 2 m to reach it and 1 m beyond.
    const Case cases[] = {
        {"half way along the first leg", climb, false, 2, 360, {0, 0, 0}, 1.0f, {2, 0, 0}, 90, true, 0},
        // 1.6 m of the 3.16 m rising leg: height and ground advance together.
        {"up the slope of the second leg",
         climb,
         false,
         2,
         360,
         {0, 0, 0},
         2.8f,
         {4, 0.506f, 1.518f},
         0,
         true,
         0},
        {"done, on the last point, arrived once",
         climb,
         false,
         2,
         360,
         {0, 0, 0},
         5.0f,
         {4, 1, 3},
         0,
         false,
         1},
        {"first to the first point from where it stands",
         corner,
         false,
         2,
         360,
         {-2, 0, 0},
         1.5f,
         {1, 0, 0},
         90,
         true,
         0},
        // 11 m is one 8 m round and 3 m more.
        {"round the square and on", square, true, 4, 720, {0, 0, 0}, 2.75f, {2, 0, 1}, 0, true, 0},
        // 49.5 m in one frame: six rounds and 1.5 m.
        {"many rounds in one frame",
         square,
         true,
         990,
         720,
         {0, 0, 0},
         kFrame,
         {1.5f, 0, 0},
         std::nullopt,
         true,
         0},
        // Half a second after the corner a 90 degrees a second turn is half done.
        {"turning smoothly at a corner", corner, false, 4, 90, {0, 0, 0}, 1.5f, {4, 0, 2}, 45, true, 0},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case loads beside the last ones, under names of its own.
        const std::string name = "Walker" + std::to_string(++round), path = "Path" + std::to_string(round);
        // The walker starts out facing +X, the direction of each first leg, so in the slow turning
        // case the turn begins only at the corner.
        json objects = walker(
            name, c.start, 90,
            {{"loop", c.loop}, {"speed", c.speed}, {"turnSpeed", c.turnSpeed}, {"startOnLoad", true}}, path);
        objects.push_back(pathOf(c.points, path));
        load(objects);
        engine.stepSeconds(c.seconds, kFrame);
        expectNear(position(name), c.position, "position");
        if (c.yaw) {
            // At 90 degrees a second one frame turns 4.5 degrees, so the tolerance covers being a
            // frame early or late.
            EXPECT_NEAR(yawOf(at(name).transform()), *c.yaw, 6.0f);
        }
        expectNear(at(name).transform().up(), {0, 1, 0}, "stays upright");
        EXPECT_EQ(mover(name).moving(), c.moving);
        EXPECT_EQ(arrivals(name), c.arrivals);
    }
}

TEST_F(PathMoverTest, StartsOnLoadOrWhenToldAndHoldsWhileGameTimeStands) {
    json objects = walker("Eager", {0, 0, 0}, 90, {{"speed", 2}, {"startOnLoad", true}});
    // The helper returns an array, so its objects are appended one by one to keep the scene's list
    // flat. Both walkers share one path.
    for (const json& object : walker("Waiting", {0, 0, 0}, 90, {{"speed", 2}})) objects.push_back(object);
    objects.push_back(pathOf({{0, 0, 0}, {4, 0, 0}}));
    load(objects);
    engine.stepSeconds(1.0f, kFrame);
    expectNear(position("Eager"), {2, 0, 0}, "started on load");
    expectNear(position("Waiting"), {0, 0, 0}, "waits for StartMove");

    ASSERT_TRUE(mover("Waiting").callOperation("StartMove"));
    engine.time().setTimeScale(0.0f);
    engine.stepSeconds(1.0f, kFrame);
    expectNear(position("Waiting"), {0, 0, 0}, "game time stands");
    expectNear(position("Eager"), {2, 0, 0}, "game time stands");

    engine.time().setTimeScale(1.0f);
    // Two halves of a second at 2 m/s bring Waiting to 2 m, which holds only if the second
    // StartMove did not restart the walk.
    engine.stepSeconds(0.5f, kFrame);
    mover("Waiting").StartMove();  // a second start goes on, it does not set off again
    engine.stepSeconds(0.5f, kFrame);
    expectNear(position("Waiting"), {2, 0, 0}, "moving after StartMove");

    // Eager has already walked for two seconds of game time, the full 4 m, so it has certainly
    // arrived by now.
    engine.stepSeconds(1.5f, kFrame);
    ASSERT_EQ(arrivals("Eager"), 1);
    mover("Eager").StartMove();
    engine.stepSeconds(0.5f, kFrame);
    expectNear(position("Eager"), {4, 0, 0}, "a walk done once stays done");
    EXPECT_EQ(arrivals("Eager"), 1);
}

TEST_F(PathMoverTest, RefusesAPathItCannotWalkAtLoad) {
    struct Case {
        json fields;
        json path;
        std::string message;
    };
    const json twoPoints = pathOf({{0, 0, 0}, {1, 0, 0}});
    const Case cases[] = {
        {{{"speed", 0}}, twoPoints, "PathMover: speed: must be greater than 0"},
        {{{"speed", -3}}, twoPoints, "PathMover: speed: must be greater than 0"},
        {{{"turnSpeed", 0}}, twoPoints, "PathMover: turnSpeed: must be greater than 0"},
        {{}, pathOf({{0, 0, 0}}), "PathMover: path: needs at least 2 waypoints (its children), has 1"},
    };
    for (const Case& c : cases) {
        json objects = walker("Walker", {0, 0, 0}, 0, c.fields);
        objects.push_back(c.path);
        const std::string message = refusal(objects);
        // Finding the text at position 0 is a starts-with check, so the message may go on after
        // the expected part.
        EXPECT_EQ(message.rfind("scenes/t.json: Walker: " + c.message, 0), 0u) << message;
    }

    json carried = walker("Walker", {0, 0, 0}, 0, {});
    // Waypoints below the walker would be carried along as it moves. The field set by the helper
    // is replaced to point at this nested path.
    carried[0]["children"] = json::array({pathOf({{0, 0, 0}, {1, 0, 0}})});
    carried[0]["components"][0]["fields"]["path"] = "Walker/Path";
    const std::string message = refusal(carried);
    EXPECT_EQ(message.rfind("scenes/t.json: Walker: PathMover: path: must not be the mover or below it", 0),
              0u)
        << message;
}

}  // namespace
}  // namespace engine
