/*
 * Plays one controller session from end to end: SDL's virtual joystick feeds buttons and axes to a
 * real DesktopBackend window, and the test checks what reaches the menu, the gun and TouchInput.
 * State set on the joystick is noticed only when frames run, so the helpers that change it also
 * step the backend. Without a display or a virtual joystick the test is skipped.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/packages/ScopeGun.h"
#include "platform/packages/ShooterInput.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "support/PlacedWidget.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A window with SDL's virtual game controller plugged in while it runs, so its
// events come through the window's own event queue.
class ControllerEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.setAssets(SNIPER_TEST_ASSETS);
        engine.setPrefs(std::make_unique<MemoryPrefStore>());
        // The window of a display without a window manager may never hold the focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        try {
            // The window has to exist before the joystick is attached below; otherwise the
            // controller would be there from the start instead of being plugged in.
            backend = std::make_unique<DesktopBackend>(engine, DesktopOptions{640, 360, false, {}, {}});
        } catch (const DisplayError& error) {
            GTEST_SKIP() << "no display: " << error.what();
        }
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        if (device < 0) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        // Gives the backend frames in which to receive the device's arrival and open it before a
        // test presses anything.
        frames(3);
    }
    // Also runs after a skip or a failed SetUp, and after a test that unplugged the device itself,
    // so both fields are checked. The joystick is closed before its device is detached.
    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) backend->frame(kFrame);
    }
    // Holds the button for two frames and leaves it up for two, so the press and the release are
    // seen in separate frames and a second call counts as a new press.
    void button(SDL_GameControllerButton which) {
        SDL_JoystickSetVirtualButton(stick, which, 1);
        frames(2);
        SDL_JoystickSetVirtualButton(stick, which, 0);
        frames(2);
    }
    // The axis stays where it is put until the next call, so a trigger pulled this way remains
    // held.
    void axis(SDL_GameControllerAxis which, Sint16 value) {
        SDL_JoystickSetVirtualAxis(stick, which, value);
        frames(2);
    }

    Engine engine;
    std::unique_ptr<DesktopBackend> backend;
    int device = -1;
    SDL_Joystick* stick = nullptr;
};

TEST_F(ControllerEventsTest, AControllerPluggedInWhileRunningWalksAMenuAimsAndFires) {
    GameObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    std::vector<std::string> clicked;
    for (const auto& [name, y] : {std::pair{"Play", 100.0f}, std::pair{"Quit", 220.0f}}) {
        Button* made =
            testsupport::placedWidget(engine, canvas, name, {640, y}, {200, 80}).addComponent<Button>();
        made->onClick.addListener([&clicked, name = std::string(name)] { clicked.push_back(name); });
    }
    frames(2);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    button(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(clicked, std::vector<std::string>{"Quit"});

    // The menu goes away before the rig appears, so the pad input that follows is meant for the
    // gun alone.
    canvas.setActive(false);
    GameObject& rig = engine.createObject("Player");
    engine.createObject("Camera", &rig).setTag("MainCamera");
    rig.children().front()->addComponent<Camera>();
    ScopeGun* gun = engine.createObject("Rifle", &rig).addComponent<ScopeGun>();
    ShooterInput* aim = rig.addComponent<ShooterInput>();
    aim->gun = gun;
    frames(3);
    const int clip = gun->clip();
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    // With the two frames inside axis() the stick is tilted for 12 frames, about 0.2 seconds.
    frames(10);
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    EXPECT_GT(aim->yaw(), 5.0f) << "a full tilt turns the view";
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // The trigger has been held for two frames, yet one pull costs one round.
    EXPECT_EQ(gun->clip(), clip - 1);

    SDL_JoystickClose(stick);
    // Clearing both fields keeps TearDown from closing and detaching a second time. The trigger is
    // still fully pulled at this point, which is what the last check relies on.
    stick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    frames(3);
    EXPECT_FALSE(engine.service<engine::TouchInput>().GetButton("Fire1"))
        << "a pulled-out controller lets go of its held trigger";
}

}  // namespace
}  // namespace engine
