#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "level/LevelManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

// A headless engine over a tiny asset directory of its own (one animator
// controller carrying every parameter the combat components drive), an
// in-memory profile and a fresh session.
class CombatFixture : public GameFixture {
protected:
    static constexpr const char* kController = "combat";

    void prepare() override {
        engine.setAssets(assetRoot());
        engine.registry().add<engine::BoxCollider>();
        engine.registry().add<engine::Rigidbody>();
        engine.random().seed(7);
    }

    engine::GameObject& make(const std::string& name, engine::GameObject* parent = nullptr,
                             const std::string& tag = "Untagged") {
        engine::GameObject& object = engine.createObject(name, parent);
        object.setTag(tag);
        return object;
    }

    // A bare level controller whose objective count the kills change.
    LevelManager& level(int objectives) {
        auto* controller = make("Level").addComponent<LevelManager>();
        controller->LevelTime = 1000.0f;
        engine.stepFrames(1);
        controller->Objectives = objectives;
        return *controller;
    }

    // An object whose animator drives the fixture's controller.
    engine::GameObject& animated(const std::string& name) {
        engine::GameObject& object = engine.createHeld(name);
        object.addComponent<engine::Animator>()->controller = kController;
        engine.release(object);
        return object;
    }

    static std::shared_ptr<const engine::Prefab> prefab(const std::string& name, const nlohmann::json& root) {
        return std::make_shared<const engine::Prefab>(name, "prefabs/" + name + ".json", root);
    }

    int pref(const std::string& key) { return engine.prefs().getInt(key); }

private:
    // Written once per test run and removed when the run ends.
    struct AssetDirectory : testsupport::TempDir {
        AssetDirectory() {
            write("build.json", R"({"scenes": []})");
            nlohmann::json parameters = {{"IsMove", "bool"}, {"IsAttack", "bool"}, {"IsDie", "trigger"}};
            for (int i = 1; i <= 7; ++i) parameters["Death" + std::to_string(i)] = "trigger";
            const nlohmann::json controller = {
                {"parameters", parameters},
                {"defaultState", "Walk"},
                {"states", {{"Walk", {{"clip", "walk"}}}, {"Zombie_Idle", {{"clip", "idle"}}}}},
                {"transitions", nlohmann::json::array()}};
            write("controllers/" + std::string(kController) + ".json", controller.dump());
        }
    };

    static const std::filesystem::path& assetRoot() {
        static const AssetDirectory directory;
        return directory.path();
    }
};
