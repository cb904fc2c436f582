/*
 * Drives a GameInput panel built in code and checks what its named operations do to the zoom
 * slider, the buttons and the held-breath state. SetUp wires the panel and steps one frame, so a
 * test starts from the state that this first frame leaves. Operations are then run by name through
 * call(), and the outcome is read from the slider object or from holdingBreath().
 */
#include <gtest/gtest.h>

#include <memory>

#include "level/GameInput.h"
#include "platform/core/Engine.h"
#include "support/GameFixture.h"

namespace {

// The in-level input panel built in code.
class GameInputTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        slider = engine.createObject("ZoomSlider").addComponent<engine::Slider>();
        slider->maxValue = 4.0f;
        input = engine.createObject("InputPanel").addComponent<GameInput>();
        input->Player = &engine.createObject("Player");
        input->zoomSlider = slider;
        input->fireButton = button("Fire");
        input->zoomButton = button("Zoom");
        input->holdButton = button("Hold");
        input->reloadButton = button("Reload");
        engine.stepFrames(1);
    }

    // The button starts inactive, so finding it active after the first frame shows that the panel
    // switched it on.
    engine::Button* button(const std::string& name) {
        engine::GameObject& o = engine.createObject(name);
        o.setActive(false);
        return o.addComponent<engine::Button>();
    }
    bool sliderShown() const { return slider->gameObject().activeSelf(); }
    // ASSERT_TRUE leaves this helper but not the test that called it, so the test's later checks
    // still run after an unknown operation name.
    void call(const std::string& operation) { ASSERT_TRUE(input->callOperation(operation)) << operation; }

    engine::Slider* slider = nullptr;
    GameInput* input = nullptr;
};

TEST_F(GameInputTest, FirstFrameHidesTheSliderAndShowsTheButtons) {
    EXPECT_FALSE(sliderShown());
    for (const auto& b : {input->fireButton, input->zoomButton, input->holdButton, input->reloadButton})
        EXPECT_TRUE(b->gameObject().activeSelf()) << b->gameObject().name();
    EXPECT_EQ(GameInput::sigalton.get(), input);

    // No frame is stepped after this, so the new panel must register while it is being created.
    auto* later = engine.createObject("SecondPanel").addComponent<GameInput>();
    EXPECT_EQ(GameInput::sigalton.get(), later) << "the last panel created is the one registered";
}

TEST_F(GameInputTest, ZoomButtonTogglesTheSliderAndZeroesIt) {
    slider->setValue(2.5f);
    call("ZoomButton");
    EXPECT_TRUE(sliderShown());
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);

    // Moving the slider again keeps the zero from the first press from hiding a missing reset on
    // closing.
    slider->setValue(3.0f);
    call("ZoomButton");
    EXPECT_FALSE(sliderShown());
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(GameInputTest, DisablingTheScopeImageClosesTheSliderForTheNextToggle) {
    call("ZoomButton");
    call("DisableZoomingScopeImage");
    EXPECT_FALSE(sliderShown());
    // Had the operation hidden the slider but left the toggle state open, this press would close
    // it instead.
    call("ZoomButton");
    EXPECT_TRUE(sliderShown()) << "the next press opens the slider again";
}

TEST_F(GameInputTest, HoldBreathTogglesAndTheKitButtonsChangeNothing) {
    call("HoldBreathButton");
    EXPECT_TRUE(input->holdingBreath());
    for (const char* passive : {"FireButton", "ReloadButton", "ZoomSlider"}) call(passive);
    EXPECT_TRUE(input->holdingBreath());
    EXPECT_FALSE(sliderShown());
    call("HoldBreathButton");
    EXPECT_FALSE(input->holdingBreath());
}

}  // namespace
