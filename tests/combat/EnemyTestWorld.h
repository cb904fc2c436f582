#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "support/GameFixture.h"

// A small headless engine for the enemy components: templates are made in
// code, the random source is seeded and the session is fresh.
class EnemyTestWorld : public GameFixture {
protected:
    void prepare() override {
        engine.setAssets(SNIPER_TEST_ASSETS);
        engine.random().seed(20240611);
    }

    engine::GameObject& make(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                             const std::string& tag = "Untagged") {
        engine::GameObject& object = engine.createObject(name);
        object.transform().setPosition(position);
        object.setTag(tag);
        return object;
    }

    static std::shared_ptr<const engine::Prefab> templateNamed(const std::string& name) {
        return std::make_shared<const engine::Prefab>(name, "prefabs/" + name + ".json",
                                                      nlohmann::json{{"name", name}});
    }

    std::vector<engine::GameObject*> rootsNamed(const std::string& name) const {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* root : engine.roots())
            if (root->name() == name && !root->destroyed()) found.push_back(root);
        return found;
    }

    // 1 when the object's forward points straight at the point.
    static float facing(const engine::GameObject& object, const glm::vec3& point) {
        const glm::vec3 to = point - object.transform().position();
        return glm::dot(object.transform().forward(), glm::normalize(to));
    }
};
