/*
 * Checks that a RigBinding writes a pose onto the matching objects of a rig and leaves the others
 * alone. The rig is bound once after release, then loses an arm, and a single apply must still
 * pose what is left.
 */
#include <gtest/gtest.h>

#include "RigFixture.h"
#include "platform/animation/RigBinding.h"

namespace engine {
namespace {

using testing::degreesBetween;
using testing::limb;

TEST(RigBindingTest, WritesEachLimbOfTheRigFoundOnceByNameNearestTheTop) {
    Engine engine;
    GameObject& root = testing::buildRig(engine);
    // A deeper part of the same name, and a part the poses do not know, must stay untouched.
    GameObject& decoy = engine.createHeld("Head", &limb(root, "Hips/Torso/UpperArm.L/LowerArm.L"));
    GameObject& prop = engine.createHeld("Rifle", &limb(root, "Hips/Torso"));
    engine.release(root);
    RigBinding rig;
    rig.bind(root);
    // Destroyed between bind and apply, so the binding must cope with a limb that has gone since
    // it was looked up.
    GameObject* destroyedArm = &limb(root, "Hips/Torso/UpperArm.R");
    engine.destroy(*destroyedArm);

    const PoseClip::Pose pose = PoseClip::sample("death1", 10.0f, false);
    rig.apply(pose);

    for (const char* path :
         {"Hips", "Hips/Torso", "Hips/Torso/Head", "Hips/Torso/UpperArm.L", "Hips/UpperLeg.R"}) {
        SCOPED_TRACE(path);
        // Poses are keyed by the bare limb name, so "Hips/Torso/Head" becomes "Head".
        const std::string name = std::string(path).substr(std::string(path).rfind('/') + 1);
        EXPECT_LT(degreesBetween(limb(root, path).transform().localRotation, pose.limb(name)), 0.01f);
    }
    EXPECT_NEAR(limb(root, "Hips").transform().localPosition.y, 1.0f + pose.bodyOffset.y, 1e-5f);
    for (GameObject* untouched : {&decoy, &prop})
        EXPECT_EQ(untouched->transform().localRotation, glm::quat(1, 0, 0, 0)) << untouched->name();
    EXPECT_THROW(pose.limb("Tail"), std::out_of_range);
}

}  // namespace
}  // namespace engine
