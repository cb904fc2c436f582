#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"

namespace engine::testing {

// A scratch asset directory for controller files, removed afterwards.
class ScratchAssets {
public:
    ScratchAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "anim-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        write("build.json", R"({"scenes": []})");
    }
    ~ScratchAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }
    void write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((root_ / file).parent_path());
        std::ofstream(root_ / file, std::ios::trunc) << text;
    }
    void controller(const std::string& name, const std::string& text) const {
        write("controllers/" + name + ".json", text);
    }

private:
    std::filesystem::path root_;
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
    GameObject* found = root.findChild(path);
    if (!found) throw std::runtime_error("no limb " + path);
    return *found;
}

// Largest angle in degrees between two rotations.
inline float degreesBetween(const glm::quat& a, const glm::quat& b) {
    const float dot = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(dot));
}

}  // namespace engine::testing
