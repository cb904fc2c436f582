/*
 * Checks that transforms tell their watcher when they or something above them may have moved, and
 * that world values match ones composed afresh from the local fields. A fixture builds a chain of
 * three objects and sets one recorder on them; tests then move things and compare the names heard.
 * Reaching a transform through a non-const object counts as a move, because its public fields can
 * be written through that reference. Reading through a const object stays silent, hence the
 * std::as_const calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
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
        // Root must come first. Reaching a transform through its object reports it and those
        // below, and setWatcher readies it to report again. If Tip were readied first, reaching
        // Limb would use up Tip's report before the test began.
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
    // The cases share one chain and run in order. Once Tip hangs from Root, moving Limb no longer
    // reports it, so the reparenting follows the cases that need Tip below Limb.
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
    // Limb and Tip have reported and are not yet acknowledged, so Root is the one new name.
    root->transform().localPosition.x = 3.0f;
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"Limb", "Tip", "Root"}));

    limb->transform().acknowledge();
    // Root stays silent, as it was not acknowledged, yet the change still passes down to Limb. Tip
    // is also unacknowledged, so one name is added.
    root->transform().localPosition.x = 4.0f;
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"Limb", "Tip", "Root", "Limb"}));

    limb->transform().setWatcher(nullptr);
    limb->transform().localPosition.x = 5.0f;
    EXPECT_EQ(recorder.heard.size(), 4u) << "an unwatched transform reports to no one";
}

// The world matrix composed from scratch up the parent chain, as the cached one must always equal.
glm::mat4 composed(const GameObject& object) {
    // The const object gives a const transform, so working out the expected value does not count
    // as a move. Scale applies first, then rotation, then translation, with the parent's matrix on
    // the left.
    const Transform& t = object.transform();
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation);
    local = glm::scale(local, t.localScale);
    return object.parent() ? composed(*object.parent()) * local : local;
}

// Scale is left out: the result is the product of the local rotations from the root down.
glm::quat composedRotation(const GameObject& object) {
    const glm::quat local = object.transform().localRotation;
    return object.parent() ? composedRotation(*object.parent()) * local : local;
}

// Within float rounding of the larger value.
void expectNear(float a, float b) { EXPECT_NEAR(a, b, 1e-5f * std::max(1.0f, std::abs(b))); }

void expectNear(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE("column " + std::to_string(c) + " row " + std::to_string(r));
            expectNear(a[c][r], b[c][r]);
        }
}

// Every world value is read before each change, so a value kept from before the change would show.
TEST_F(TransformWatchTest, WorldValuesFollowEveryChangeAboveAndAtTheTransform) {
    GameObject* other = &engine.createObject("Other");
    other->transform().localPosition = {-3.0f, 1.0f, 2.0f};
    other->transform().localRotation = glm::angleAxis(0.7f, glm::vec3(0.0f, 0.0f, 1.0f));
    struct Case {
        const char* how;
        std::function<void()> change;
    };
    // Nothing resets the hierarchy between cases, so each starts from where the one before left
    // it.
    const std::vector<Case> cases = {
        {"root moved", [&] { root->transform().localPosition += glm::vec3(1.0f, 2.0f, 3.0f); }},
        {"root turned by a setter",
         [&] { root->transform().setRotation(glm::angleAxis(1.1f, glm::vec3(0.0f, 1.0f, 0.0f))); }},
        {"limb scaled unevenly",
         [&] {
             limb->transform().localScale = {2.0f, 0.5f, 1.5f};
         }},
        {"root scaled", [&] { root->transform().localScale = glm::vec3(3.0f); }},
        {"tip given to another parent, placement kept", [&] { tip->setParent(other); }},
        {"tip given to another parent, placement not kept", [&] { tip->setParent(limb, false); }},
        {"tip made a root", [&] { tip->setParent(nullptr); }},
        {"tip back under the limb", [&] { tip->setParent(limb, false); }},
        {"limb switched off and moved, then on",
         [&] {
             limb->setActive(false);
             limb->transform().localPosition.z -= 4.0f;
             limb->setActive(true);
         }},
        {"tip's own field written on a kept reference",
         [&] {
             // The reference is taken and the matrix read before the write, so no accessor
             // announces the change; the transform has to notice it from its own fields.
             Transform& held = tip->transform();
             (void)held.worldMatrix();
             held.localPosition = {0.5f, -1.0f, 2.0f};
         }},
        {"tip turned by its Euler angles",
         [&] {
             tip->transform().setLocalEulerAngles({10.0f, 20.0f, 30.0f});
         }},
    };
    tip->transform().localPosition = {0.0f, 1.0f, 0.0f};
    limb->transform().localPosition = {2.0f, 0.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Const access matters: a non-const one counts as a move and could hide a missed update.
        for (GameObject* object : {root, limb, tip}) (void)std::as_const(*object).transform().position();
        (void)std::as_const(*tip).transform().worldMatrix();
        c.change();
        // Lowest first, so nothing above has been read since the change.
        for (GameObject* object : {tip, limb, root}) {
            SCOPED_TRACE(object->name());
            const Transform& t = std::as_const(*object).transform();
            const glm::mat4 expected = composed(*object);
            expectNear(t.worldMatrix(), expected);
            const glm::vec3 position = t.position();
            // Column 3 of a glm transform matrix holds the translation.
            for (int axis = 0; axis < 3; ++axis) expectNear(position[axis], expected[3][axis]);
            // A quaternion and its negative are the same rotation, so the dot product's absolute
            // value is compared with 1.
            EXPECT_NEAR(std::abs(glm::dot(t.rotation(), composedRotation(*object))), 1.0f, 1e-5f);
        }
    }
}

TEST_F(TransformWatchTest, WorldValuesEqualThoseComposedUpTheChainBitForBit) {
    root->transform().localPosition = {1.25f, -7.5f, 3.0f};
    // The squares of these four numbers sum to 0.95, and mat4_cast needs a unit quaternion to give
    // a pure rotation.
    root->transform().localRotation = glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f));
    limb->transform().localScale = {1.5f, 0.75f, 2.0f};
    limb->transform().localRotation = glm::normalize(glm::quat(0.5f, 0.5f, 0.1f, -0.7f));
    tip->transform().localPosition = {0.3f, 0.6f, -0.9f};
    const Transform& t = std::as_const(*tip).transform();
    const glm::mat4 parentWorld = composed(*limb);
    // Exact equality holds only if the transform does the same float operations in the same order
    // as the helpers; a rearrangement equal on paper could differ in the last bit.
    EXPECT_EQ(t.worldMatrix(), composed(*tip));
    EXPECT_EQ(t.position(), glm::vec3(parentWorld * glm::vec4(tip->transform().localPosition, 1.0f)));
    EXPECT_EQ(t.rotation(), composedRotation(*tip));
}

}  // namespace
}  // namespace engine
