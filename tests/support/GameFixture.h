#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/Game.h"
#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "support/ObjectPath.h"

namespace testsupport {

// A fresh launch of the game, headless: class-wide state reset, every game component, the shipped
// assets and an in-memory profile. For tests that need several engines in turn.
inline void prepareHeadlessGame(engine::Engine& engine) {
    engine::ClassWideState::resetAll();
    prepareEngine(engine, SNIPER_TEST_ASSETS);
    engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
}

}  // namespace testsupport

// The base of headless game tests: a fresh session and an in-memory profile around an engine that,
// unless a test prepares its own, carries the shipped assets and every game component.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ClassWideState::resetAll();
        prepare();
        engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
    }

    virtual void prepare() { prepareEngine(engine, SNIPER_TEST_ASSETS); }

    engine::PrefStore& prefs() { return engine.prefs(); }

    engine::GameObject& object(const std::string& path) { return testsupport::objectAt(engine, path); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }

    template <class T>
    T& component(const std::string& path) {
        return testsupport::componentAt<T>(engine, path);
    }

    engine::Engine engine;
};
