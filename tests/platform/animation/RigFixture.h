#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "support/ObjectPath.h"
#include "support/TempDir.h"

namespace engine::testing {

// A scratch asset directory for controller files, removed afterwards.
class ScratchAssets : public testsupport::TempDir {
public:
    ScratchAssets() { write("build.json", R"({"scenes": []})"); }
    void controller(const std::string& name, const std::string& text) const {
        write("controllers/" + name + ".json", text);
    }
};

// The character rig, built held so the animating component's fields can be set
// before its hooks run. Hips stand 1 m above the root.
inline GameObject& buildRig(Engine& engine, const std::string& name = "Character") {
    GameObject& root = engine.createHeld(name);
    GameObject& hips = engine.createHeld("Hips", &root);
    hips.transform().localPosition = {0.0f, 1.0f, 0.0f};
    GameObject& torso = engine.createHeld("Torso", &hips);
    engine.createHeld("Head", &torso);
    for (const std::string side : {".L", ".R"}) {
        engine.createHeld("LowerArm" + side, &engine.createHeld("UpperArm" + side, &torso));
        engine.createHeld("LowerLeg" + side, &engine.createHeld("UpperLeg" + side, &hips));
    }
    return root;
}

inline GameObject& limb(GameObject& root, const std::string& path) {
    return testsupport::objectAt(root, path);
}

// Largest angle in degrees between two rotations.
inline float degreesBetween(const glm::quat& a, const glm::quat& b) {
    const float dot = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(dot));
}

}  // namespace engine::testing
