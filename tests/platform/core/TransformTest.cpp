/*
 * Checks which transforms tell their watcher that they moved, and when, on a chain of three nested
 * objects. A recorder notes object names in the order heard, so tests compare whole sequences. A
 * move is also reported for the objects below, and a transform that has reported stays silent
 * until it is acknowledged or given its watcher again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {
namespace {

class Recorder final : public Transform::Watcher {
public:
    void moved(Transform& transform) override { heard.push_back(transform.gameObject().name()); }
    std::vector<std::string> heard;
};

// Root -> Limb -> Tip, each transform watched; `kept` is a mutable reference taken before watching.
class TransformWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = &engine.createObject("Root");
        limb = &engine.createObject("Limb", root);
        tip = &engine.createObject("Tip", limb);
        kept = &limb->transform();
    }

    void watchAll() {
        // Setting the watcher again re-arms reporting, which the cases rely on because none of
        // them acknowledges. The names are cleared afterwards, since reaching a transform through
        // a mutable object can itself report.
        for (GameObject* object : {root, limb, tip}) object->transform().setWatcher(&recorder);
        recorder.heard.clear();
    }

    Engine engine;
    Recorder recorder;
    GameObject* root = nullptr;
    GameObject* limb = nullptr;
    GameObject* tip = nullptr;
    Transform* kept = nullptr;
};

TEST_F(TransformWatchTest, EveryWayOfMovingReportsTheTransformAndEverythingBelowIt) {
    struct Case {
        const char* how;
        std::function<void()> move;
        std::vector<std::string> heard;
    };
    // Mutable access through the object is what reports a field write, so the same write through
    // the kept reference goes unheard, while a setter reports either way.
    const std::vector<Case> cases = {
        {"field written through the object",
         [&] { limb->transform().localPosition.x = 2.0f; },
         {"Limb", "Tip"}},
        {"setter on a kept reference",
         [&] { kept->setRotation(glm::quat(glm::vec3(0.0f, 1.0f, 0.0f))); },
         {"Limb", "Tip"}},
        {"root looked at a point",
         [&] {
             root->transform().lookAt({1.0f, 0.0f, 0.0f});
         },
         {"Root", "Limb", "Tip"}},
        {"new parent, placement not kept", [&] { tip->setParent(root, false); }, {"Tip"}},
        {"read through a const object", [&] { (void)std::as_const(*root).transform().worldMatrix(); }, {}},
        {"field written on a kept reference", [&] { kept->localPosition.y = 3.0f; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        watchAll();
        c.move();
        EXPECT_EQ(recorder.heard, c.heard);
    }
}

TEST_F(TransformWatchTest, ReportsOnceUntilAcknowledged) {
    watchAll();
    limb->transform().localPosition.x = 1.0f;
    limb->transform().localPosition.x = 2.0f;
    root->transform().localPosition.x = 3.0f;
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"Limb", "Tip", "Root"}));

    limb->transform().acknowledge();
    root->transform().localPosition.x = 4.0f;
    // Root's first move added only Root, as the other two were unacknowledged. Its second reaches
    // Limb again, although Root itself was never acknowledged.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"Limb", "Tip", "Root", "Limb"}));

    limb->transform().setWatcher(nullptr);
    limb->transform().localPosition.x = 5.0f;
    EXPECT_EQ(recorder.heard.size(), 4u) << "an unwatched transform reports to no one";
}

}  // namespace
}  // namespace engine
