#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/Game.h"
#include "app/ScriptedInput.h"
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

    // Plays an input script to its end through the router, a 60th of a second a frame; a failed script or
    // one that outruns its time fails the test.
    void playScript(const std::string& lines, const std::string& file, float maxSeconds) {
        engine::ScriptedInput input(engine, engine::InputScript::parse(lines, file));
        const double until = engine.time().unscaledTime() + maxSeconds;
        while (!input.finished() && engine.time().unscaledTime() < until) engine.step(1.0f / 60.0f);
        ASSERT_FALSE(input.failed()) << input.failure();
        ASSERT_TRUE(input.finished()) << "the script outran its time";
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
