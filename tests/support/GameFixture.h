#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/GameManager.h"

// A headless engine with the shipped assets, an in-memory profile and a fresh session.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager& session = GameManager::Instance();
        session.CurrentLevel = 1;
        session.GameStatus.clear();
        session.SessionStatus = 0;
        LevelManager::LevelEnd = false;
        LevelManager::enableCrossHair = false;
        prepareEngine(engine, SNIPER_TEST_ASSETS);
        engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
    }

    engine::PrefStore& prefs() { return engine.prefs(); }

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* found = nullptr;
        for (engine::GameObject* root : engine.roots()) {
            const std::size_t slash = path.find('/');
            if (root->name() != path.substr(0, slash)) continue;
            found = slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
            if (found) break;
        }
        if (!found) throw std::runtime_error("no object at " + path);
        return *found;
    }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }

    template <class T>
    T& component(const std::string& path) {
        T* found = object(path).getComponent<T>();
        if (!found) throw std::runtime_error("no such component at " + path);
        return *found;
    }

    engine::Engine engine;
};
