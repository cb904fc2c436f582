#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "menus/DailyRewad.h"
#include "platform/core/ClassWideState.h"
#include "platform/ui/Gui.h"
#include "platform/ui/InputRouter.h"
#include "support/DrawnControl.h"
#include "support/GameFixture.h"

// The shipped menu scenes, headless, pressed the way a person presses them: the pointer moves to a
// control's drawn middle and the left button goes down and up there, through the input router.
class MenuFixture : public GameFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr const char* kHub = "2 - MainMenu";

    void SetUp() override {
        GameFixture::SetUp();
        engine.service<engine::Gui>().setScreenSize(1280, 720);
        seenDailyPrize();
    }

    // A new run of the game whose daily prize was already seen, so its panel does not cover the controls
    // a test presses.
    static void freshRun() {
        engine::ClassWideState::resetAll();
        seenDailyPrize();
    }
    static void seenDailyPrize() { DailyRewad::isRewarBoxActive = true; }

    void open(const std::string& scene) {
        engine.scenes().load(scene);
        engine.stepFrames(2);
    }

    void frame(const std::function<void(engine::InputRouter&)>& feed) {
        engine.hooks().pollInput = [&] { feed(engine.service<engine::InputRouter>()); };
        engine.step(kFrame);
        engine.hooks().pollInput = nullptr;
    }

    void clickOn(const std::string& path) {
        const auto at = testsupport::drawnCentre(engine, object(path), {1280.0f, 720.0f});
        ASSERT_TRUE(at.has_value()) << path << " is drawn";
        frame([&](engine::InputRouter& in) { in.mouseMotion({}, *at); });
        frame([&](engine::InputRouter& in) { in.mouseButton(engine::MouseButton::Left, true, *at); });
        frame([&](engine::InputRouter& in) { in.mouseButton(engine::MouseButton::Left, false, *at); });
    }

    void key(const std::string& name) {
        frame([&](engine::InputRouter& in) { in.key(name, true); });
        frame([&](engine::InputRouter& in) { in.key(name, false); });
    }

    // The first active root of that name (a carried loading screen is one of its own).
    bool rootShown(const std::string& name) {
        for (engine::GameObject* root : engine.roots())
            if (root->name() == name && root->activeInHierarchy()) return true;
        return false;
    }

    std::string openScene() { return engine.scenes().activeName(); }
};
