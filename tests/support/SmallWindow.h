#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace testsupport {

// A 640x360 window (half the canvas's reference size) with a main camera at the origin looking along +Z;
// skipped without a display. A test's own SetUp calls this one first and returns when it skipped.
class SmallWindow : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            backend = std::make_unique<engine::DesktopBackend>(
                engine, engine::DesktopOptions{640, 360, false, {}, {}});
        } catch (const engine::DisplayError& error) {
            GTEST_SKIP() << "no display; run under xvfb-run -a -s \"-screen 0 1280x720x24\": "
                         << error.what();
        }
        engine::GameObject& eye = engine.createObject("Camera");
        eye.setTag("MainCamera");
        camera = eye.addComponent<engine::Camera>();
    }

    engine::Engine engine;
    std::unique_ptr<engine::DesktopBackend> backend;
    engine::Camera* camera = nullptr;
};

}  // namespace testsupport
