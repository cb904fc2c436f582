/*
 * Drives a real desktop window and judges it from outside. Drawing tests save frames as pictures
 * and compare pixels, often against a shot of the bare sky; input tests push SDL events and read
 * the engine's state afterwards. Nothing pushed or placed takes effect until a frame runs, through
 * step(), picture() or run(). The fixture's window is 640x360 while the canvas is laid out for
 * 1280x720, so a canvas coordinate is twice its pixel. Picture rows and mouse events count from
 * the top, but the engine's mouse position counts from the bottom.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/Renderer.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/PlacedWidget.h"
#include "support/WindowPicture.h"

namespace engine {
namespace {

using Picture = testsupport::WindowPicture;

// Draws one immediate-mode label every frame.
class Labeller : public Component {
    SNIPER_COMPONENT(Labeller)

public:
    // The style is set before Label is called, in the same pass, so the text is drawn with this
    // size and colour. The yellow is what the pixel count in the drawing test looks for.
    void onGui() override {
        engine().service<engine::Gui>().skin().label.fontSize = 24;
        engine().service<engine::Gui>().skin().label.textColor = {1, 1, 0, 1};
        engine().service<engine::Gui>().Label({10, 300, 300, 40}, "Time 00:42");
        engine().service<engine::Gui>().DrawTexture({560, 280, 60, 60}, "star");
    }
};

// Distance between two colours with channels from 0 to 1: 0 for equal colours, about 1.73 between
// black and white. The tests read values up to about 0.02 as unchanged and values above 0.1 as
// something drawn.
float difference(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

// A 640x360 window looking from the origin along +Z at an empty sky; skipped
// without a display.
class DesktopBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.setAssets(SNIPER_TEST_ASSETS);
        try {
            backend = std::make_unique<DesktopBackend>(engine, DesktopOptions{640, 360, false, {}, {}});
        } catch (const DisplayError& error) {
            GTEST_SKIP() << "no display; run under xvfb-run -a -s \"-screen 0 1280x720x24\": "
                         << error.what();
        }
        GameObject& eye = engine.createObject("Camera");
        eye.setTag("MainCamera");
        camera = eye.addComponent<Camera>();
        // The window's first frames bring the real pointer's entry events; let them
        // pass.
        for (int i = 0; i < 3; ++i) step();
    }

    // The box is centred on the position and scaled equally along its three axes. The returned
    // renderer belongs to the new object, so destroying that object ends the reference.
    MeshRenderer& box(const glm::vec3& position, const glm::vec4& color, float size = 1.0f) {
        GameObject& object = engine.createObject("Box");
        object.transform().localPosition = position;
        object.transform().localScale = glm::vec3(size);
        MeshRenderer& renderer = *object.addComponent<MeshRenderer>();
        renderer.color = color;
        return renderer;
    }

    // Draws a frame and reads back the PNG the backend saved from it.
    Picture picture(const std::string& name = "frame.png") {
        return testsupport::takePicture(*backend, name);
    }

    // SDL copies the event into its queue, so a caller may change the same struct and push it
    // again. The backend handles it in the next frame, and several pushes before a step() land in
    // one frame.
    void push(SDL_Event event) { SDL_PushEvent(&event); }
    void mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    // Carries the position and the movement separately: x and y place the pointer, while dx and dy
    // feed the mouse axes. SDL does not derive one from the other for pushed events, so callers
    // have to keep them consistent.
    void mouseMove(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        push(e);
    }
    void step() { backend->frame(1.0f / 60.0f); }

    // The canvas is made on first use and shared by later widgets, so tests of the sky and of
    // boxes run without one.
    GameObject& canvasRoot() {
        if (!canvas) canvas = engine.createObject("Canvas").addComponent<Canvas>();
        return canvas->gameObject();
    }
    // Centre and size are in canvas units, twice the window's pixels, with y counted downwards
    // from the top.
    GameObject& widget(const char* name, const glm::vec2& centre, const glm::vec2& size) {
        return testsupport::placedWidget(engine, canvasRoot(), name, centre, size);
    }

    Engine engine;
    std::unique_ptr<DesktopBackend> backend;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(DesktopBackendTest, DrawsABoxInFrontOfTheCameraOverTheSky) {
    const Picture sky = picture("sky.png");
    box({0, 0, 5}, {0.9f, 0.1f, 0.1f, 1.0f});
    const Picture shot = picture("box.png");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 360);
    const glm::vec3 centre = shot.at(320, 180);
    EXPECT_GT(difference(centre, sky.at(320, 180)), 0.3f);
    // The box's own red is nine times its green. Asking for a factor of two leaves room for what
    // light and fog do to the colour.
    EXPECT_GT(centre.r, 2.0f * centre.g) << "the red box is lit but keeps its colour";
    EXPECT_LT(difference(shot.at(20, 20), sky.at(20, 20)), 0.02f) << "the box covers only the middle";
}

TEST_F(DesktopBackendTest, BoxToTheRightOfTheCameraAppearsOnTheRight) {
    const Picture sky = picture("sky.png");
    box({2, 0, 5}, {0.1f, 0.1f, 0.9f, 1.0f});
    const Picture shot = picture();
    // The two sampled pixels lie 140 to either side of the middle column, 320, so a mirrored view
    // would swap the results.
    const float right = difference(shot.at(460, 180), sky.at(460, 180));
    const float left = difference(shot.at(180, 180), sky.at(180, 180));
    EXPECT_GT(right, 0.3f);
    EXPECT_LT(left, 0.1f);
}

TEST_F(DesktopBackendTest, SkyFollowsTheClearColourWithAGradientToTheHorizon) {
    camera->transform().setLocalEulerAngles({-20, 0, 0});  // pitched up: zenith at the top
    camera->clearColor = {0.1f, 0.3f, 0.8f, 1.0f};
    const Picture blue = picture();
    EXPECT_GT(difference(blue.at(320, 5), blue.at(320, 354)), 0.1f) << "top and horizon differ";
    camera->clearColor = {0.8f, 0.4f, 0.1f, 1.0f};
    const Picture orange = picture();
    EXPECT_GT(orange.at(320, 5).r, blue.at(320, 5).r + 0.3f);
}

TEST_F(DesktopBackendTest, FogFadesFarObjectsIntoTheHorizonColour) {
    // Computed from the clear colour alone, so it gives the colour that fog should approach
    // without reading it from a picture.
    const glm::vec3 horizon = Renderer::skyColors(camera->clearColor).horizon;
    MeshRenderer& close = box({0, 0, 4}, {0.05f, 0.05f, 0.05f, 1.0f});
    const glm::vec3 near = picture().at(320, 180);
    // Both boxes lie on the view axis, so the near one would hide the far one if it stayed.
    engine.destroy(close.gameObject());
    // Distance and size are both 100 times those of the near box, so it covers the same part of
    // the picture (0.5 / 3.5 = 50 / 350 at the front face) and what differs is the depth the fog
    // acts on.
    box({0, 0, 400}, {0.05f, 0.05f, 0.05f, 1.0f}, 100.0f);
    const glm::vec3 far = picture().at(320, 180);
    EXPECT_LT(difference(far, horizon), difference(near, horizon) - 0.2f);
    // The same distant box without fog must turn away from the horizon colour again, which shows
    // that the fading came from fog.
    backend->renderer().setFogDensity(0.0f);
    EXPECT_GT(difference(picture().at(320, 180), horizon), difference(far, horizon) + 0.2f);
}

TEST_F(DesktopBackendTest, TakesTheScreenshotsListedInItsOptionsAtTheirSeconds) {
    // The fixture's window is closed before the second one opens; the engine and its camera stay
    // in use.
    backend.reset();
    const std::filesystem::path dir = ::testing::TempDir();
    const std::string early = (dir / "early.png").string(), late = (dir / "late.png").string();
    // Files left from an earlier run would make the existence checks meaningless.
    std::filesystem::remove(early);
    std::filesystem::remove(late);
    backend = std::make_unique<DesktopBackend>(
        engine, DesktopOptions{320, 240, false, {{early, 0.0}, {late, 0.5}}, {}});
    // At 0.25 seconds the shot listed for 0.0 is due and the one for 0.5 is not. The second run
    // goes past 0.5.
    backend->run(0.25);
    EXPECT_TRUE(std::filesystem::exists(early));
    EXPECT_FALSE(std::filesystem::exists(late));
    backend->run(0.6);
    EXPECT_TRUE(std::filesystem::exists(late));
}

TEST(DesktopDisplay, WithoutADisplayTheBackendSaysHowToRunHeadlessOrUnderXvfb) {
    const char* display = std::getenv("DISPLAY");
    // The text is copied because the pointer from getenv may no longer hold it once setenv has
    // run. Afterwards the pointer serves only to tell whether the variable was set at all.
    const std::string kept = display ? display : "";
    setenv("DISPLAY", ":98765", 1);
    Engine engine;
    try {
        DesktopBackend backend(engine, DesktopOptions{});
        ADD_FAILURE() << "a window opened without a display";
    } catch (const DisplayError& error) {
        EXPECT_NE(std::string(error.what()).find("--headless"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("xvfb-run -s \"-screen 0 1280x720x24\""), std::string::npos)
            << error.what();
    }
    // The environment belongs to the whole process, so tests that run later need the display put
    // back, or left unset if it was.
    if (display)
        setenv("DISPLAY", kept.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

TEST_F(DesktopBackendTest, ClosingTheWindowQuitsTheGame) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    step();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(DesktopBackendTest, MouseAndKeysReachTheInputByName) {
    mouseMove(100, 50, 10, -4);
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    push(wheel);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_r;
    push(key);
    key.key.keysym.sym = SDLK_ESCAPE;
    push(key);
    step();
    const TouchInput& input = engine.service<engine::TouchInput>();
    // Each pixel of movement counts 0.1, so 10 pixels give 1.0. SDL's y grows downwards, so a
    // movement of -4 reads as +0.4. The wheel's 2 notches give 0.2.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 0.4f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_TRUE(input.GetButtonDown("Fire2"));
    EXPECT_FALSE(input.GetButton("Fire1"));
    EXPECT_TRUE(input.GetKeyDown("R"));
    EXPECT_TRUE(input.GetKeyDown("Escape"));
    // SDL's y of 50 from the top becomes 360 - 50 = 310.
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 310)) << "pixels from the lower left";
}

TEST_F(DesktopBackendTest, TouchesBecomePointersByFingerId) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // SDL gives touches as fractions of the window, so this is pixel 0.25 * 640 = 160 across and
    // 0.5 * 360 = 180 down. Halfway down is the same height counted from either edge.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    push(finger);
    step();
    ASSERT_EQ(engine.service<engine::TouchInput>().pointers().size(), 1u);
    EXPECT_EQ(engine.service<engine::TouchInput>().pointers()[0].id, 7);
    EXPECT_EQ(engine.service<engine::TouchInput>().pointers()[0].position, glm::vec2(160, 180));
    EXPECT_TRUE(engine.service<engine::TouchInput>().pointers()[0].down);
}

// Canvas at 640x360 is half the reference size, so canvas (200, 100) is pixel
// (100, 50).
TEST_F(DesktopBackendTest, ClickingAButtonFiresItsOnClickOnlyForAPressAndReleaseOverIt) {
    struct Case {
        const char* what;
        glm::ivec2 down, up;
        bool interactable;
        int clicks;
    };
    const Case cases[] = {
        {"press and release on it", {100, 50}, {105, 52}, true, 1},
        {"press elsewhere", {300, 300}, {100, 50}, true, 0},
        {"slide off before release", {100, 50}, {300, 300}, true, 0},
        {"not interactable", {100, 50}, {100, 50}, false, 0},
    };
    // Covers pixels 80 to 120 across and 35 to 65 down, so (105, 52) is still on the button and
    // (300, 300) is well off it.
    GameObject& object = widget("Fire", {200, 100}, {80, 60});
    Button& button = *object.addComponent<Button>();
    object.addComponent<Image>()->sprite = "fire";
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    for (const Case& c : cases) {
        clicks = 0;
        button.interactable = c.interactable;
        mouseButton(SDL_MOUSEBUTTONDOWN, c.down.x, c.down.y);
        step();
        // Press and release go into separate frames so that the pressed state can be seen in
        // between. It depends on where the press landed, not on where the release will be.
        EXPECT_EQ(button.pressed, c.interactable && c.down == glm::ivec2(100, 50)) << c.what;
        mouseButton(SDL_MOUSEBUTTONUP, c.up.x, c.up.y);
        step();
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_FALSE(button.pressed) << c.what;
    }
}

TEST_F(DesktopBackendTest, TheTopmostButtonTakesTheTouch) {
    GameObject& below = widget("Below", {200, 100}, {200, 200});
    // Made after the other widget and so drawn over it. It covers about pixels 88 to 112 across
    // and 38 to 62 down, inside the larger button, so the touch at (100, 50) hits both.
    GameObject& above = widget("Above", {200, 100}, {50, 50});
    int belowClicks = 0, aboveClicks = 0;
    below.addComponent<Button>()->onClick.addListener([&] { ++belowClicks; });
    above.addComponent<Button>()->onClick.addListener([&] { ++aboveClicks; });
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 100.0f / 640.0f;
    finger.tfinger.y = 50.0f / 360.0f;
    push(finger);
    finger.type = SDL_FINGERUP;
    // The finger goes down and up before a single frame runs, so even a tap that short has to
    // count as a click.
    push(finger);
    step();
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
}

TEST_F(DesktopBackendTest, DraggingASliderSetsItsValue) {
    GameObject& object = widget("Zoom", {320, 600}, {400, 40});  // pixels 60..260 across
    Slider& slider = *object.addComponent<Slider>();
    slider.maxValue = 4.0f;
    mouseButton(SDL_MOUSEBUTTONDOWN, 110, 300);
    step();
    // Pixel 110 is 50 of the 200 pixels along the track: 0.25 * 4 = 1. The later move to 210 gives
    // 0.75 * 4 = 3.
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    mouseMove(210, 300, 100, 0);
    step();
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
    // Pixel 400 lies beyond the right end at 260, so the value stops at the maximum. The move and
    // the release share a frame, and the move must still be applied first.
    mouseMove(400, 300, 190, 0);
    mouseButton(SDL_MOUSEBUTTONUP, 400, 300);
    step();
    EXPECT_FLOAT_EQ(slider.value(), 4.0f);
    mouseMove(100, 300, -300, 0);
    step();
    EXPECT_FLOAT_EQ(slider.value(), 4.0f) << "a released slider no longer follows";
}

TEST_F(DesktopBackendTest, DrawsCanvasSpritesTextAndGuiLabels) {
    const char* sprites[] = {"coin",  "cash", "skull",   "star",         "lock",     "reticle", "button",
                             "panel", "fire", "caution", "scope_button", "headshot", "unknown"};
    const Picture sky = picture("empty.png");
    float x = 80;
    for (const char* name : sprites) {
        Image& image = *widget(name, {x, 80}, {80, 80}).addComponent<Image>();
        image.sprite = name;
        // A sprite name without a picture is expected to give a plain area in the image's colour,
        // so this one gets a green that can be checked exactly; white leaves the others untinted.
        image.color = std::string(name) == "unknown" ? glm::vec4(0.2f, 0.8f, 0.2f, 1.0f) : glm::vec4(1.0f);
        // The centres fall at 80 + 90 * i on the canvas, which is pixel 40 + 45 * i, the column
        // sampled in the loop below.
        x += 90;
    }
    GameObject& title = widget("Title", {640, 300}, {1000, 80});
    Text& text = *title.addComponent<Text>();
    text.text = "Kill Boy wearing Blue jeans an red headphone.";
    text.fontSize = 40;
    text.color = {1, 1, 1, 1};
    GameObject& bar = widget("Bar", {640, 420}, {600, 40});
    Image& fill = *bar.addComponent<Image>();
    fill.sprite = "button";
    // The bar spans pixels 170 to 470, so half a fill ends at 320. Column 200 should therefore be
    // drawn and column 450 should show the sky.
    fill.fillAmount = 0.5f;
    Slider& slider = *widget("Slider", {640, 520}, {600, 40}).addComponent<Slider>();
    slider.setValue(0.3f);
    engine.createObject("Labels").addComponent<Labeller>();
    const Picture shot = picture("canvas.png");
    for (int i = 0; i < 13; ++i)
        EXPECT_GT(difference(shot.at(40 + 45 * i, 40), sky.at(40 + 45 * i, 40)), 0.1f)
            << sprites[i] << " leaves its middle empty";
    EXPECT_LT(difference(shot.at(40 + 45 * 12, 40), glm::vec3(0.2f, 0.8f, 0.2f)), 0.05f);
    EXPECT_GT(difference(shot.at(200, 210), sky.at(200, 210)), 0.1f) << "left half of the bar is shown";
    EXPECT_LT(difference(shot.at(450, 210), sky.at(450, 210)), 0.02f) << "right half of the bar is cropped";
    // The GUI is laid out for 1280x720, so this half-size window shows it at half size.
    int yellow = 0;
    // Counts strongly yellow pixels instead of testing one point, since the exact place of the
    // glyphs depends on the font.
    for (int y = 326; y < 354; ++y)
        for (int column = 0; column < 150; ++column) {
            const glm::vec3 c = shot.at(column, y);
            if (c.r > 0.8f && c.g > 0.8f && c.b < 0.3f) ++yellow;
        }
    EXPECT_GT(yellow, 30) << "the immediate-mode label is drawn in its style's colour";
    // The texture's rectangle leaves 20 to the right and bottom edges of a 640x360 area. With
    // those gaps and its size of 60 halved, its centre is 640 - 10 - 15 = 615 across and 360 - 10
    // - 15 = 335 down, the pixel read here.
    EXPECT_GT(difference(shot.at(615, 335), sky.at(615, 335)), 0.3f) << "the immediate-mode texture is drawn";
}

// Where a sliced picture first covers the sky: its top row at the middle, its left edge at
// the middle row (looking from fromX), and how far in from that edge its rounded corner
// starts two rows down.
struct Outline {
    int top = -1, left = -1, cornerInset = -1;
};

// Scans inwards from the sky and stops at the first covered pixel. The order matters, because the
// corner search starts from the left edge and the top row found before it. fromX has to lie in
// bare sky between the wanted picture and any other to its left.
Outline outlineOf(const Picture& shot, const Picture& sky, int fromX, int middleX, int middleY) {
    const auto covered = [&](int x, int y) { return difference(shot.at(x, y), sky.at(x, y)) > 0.1f; };
    Outline found;
    for (int y = 0; y < middleY && found.top < 0; ++y)
        if (covered(middleX, y)) found.top = y;
    for (int x = fromX; x < middleX && found.left < 0; ++x)
        if (covered(x, middleY)) found.left = x;
    // Near the top a rounded corner has not yet reached the full width, so the row is covered only
    // some pixels in from the left edge. A square corner gives 0.
    for (int x = found.left; x < middleX && found.cornerInset < 0; ++x)
        if (covered(x, found.top + 2)) found.cornerInset = x - found.left;
    return found;
}

TEST_F(DesktopBackendTest, SlicedPicturesKeepTheirCornersAtEveryWidth) {
    const Picture sky = picture("empty.png");
    for (const char* sprite : {"panel", "button"}) {
        // Covers pixels 20 to 320 across, and the narrow one 460 to 540, both from row 150 to 250.
        // That is why the scans below use middle columns 170 and 500, row 200, and start the
        // second at 330, just past the wide picture.
        GameObject& wide = widget("Wide", {340, 400}, {600, 200});
        GameObject& narrow = widget("Narrow", {1000, 400}, {160, 200});
        wide.addComponent<Image>()->sprite = sprite;
        narrow.addComponent<Image>()->sprite = sprite;
        const Picture shot = picture(std::string(sprite) + "-sliced.png");
        const Outline a = outlineOf(shot, sky, 0, 170, 200), b = outlineOf(shot, sky, 330, 500, 200);
        ASSERT_GE(a.cornerInset, 1) << sprite << ": the corner is rounded";
        // Stretching the whole picture would make the wide one's corner 600 / 160 = 3.75 times as
        // broad. One pixel of difference is allowed for edges that fall between pixels.
        EXPECT_NEAR(a.cornerInset, b.cornerInset, 1) << sprite << ": the corner keeps its size";
        EXPECT_EQ(a.top, b.top) << sprite;
        // Both are removed before the next sprite is shot, as they would otherwise still cover the
        // same places.
        engine.destroy(wide);
        engine.destroy(narrow);
    }
}

TEST_F(DesktopBackendTest, CrossHairShowsLightAndDarkLinesOnSkyAndOnAWall) {
    // The wall is added first, so the cross-hair is drawn over it. It covers pixels 405 to 555
    // across, which puts the second cross-hair, at 480, on dark ground and leaves the one at 160
    // on the sky.
    widget("Wall", {960, 360}, {300, 300}).addComponent<Image>()->color = {0.05f, 0.05f, 0.05f, 1.0f};
    for (float x : {320.0f, 960.0f})
        widget("CrossHair", {x, 360}, {64, 64}).addComponent<Image>()->sprite = "crosshair";
    const Picture shot = picture("crosshair.png");
    for (int centre : {160, 480}) {
        int light = 0, dark = 0;
        // The 64-unit widget is 32 pixels wide in the window, so this covers rows 164 to 195
        // around the middle row, 180.
        for (int y = 164; y < 196; ++y)
            for (int x = centre - 16; x < centre + 16; ++x) {
                // Dividing by the length of white, the square root of 3, puts the level between 0
                // for black and 1 for white.
                const float level = glm::length(shot.at(x, y)) / std::sqrt(3.0f);
                light += level > 0.9f ? 1 : 0;
                dark += level < 0.15f ? 1 : 0;
            }
        EXPECT_GT(light, 20) << "light arms at x " << centre;
        EXPECT_GT(dark, 20) << "dark rim at x " << centre;
    }
}

TEST_F(DesktopBackendTest, ScopeOverlayIsBlackOutsideTheLensAndClearInside) {
    Image& image = *widget("Scope", {640, 360}, {1280, 720}).addComponent<Image>();
    image.sprite = "scope";
    const Picture shot = picture("scope.png");
    EXPECT_LT(glm::length(shot.at(10, 10)), 0.02f);
    EXPECT_LT(glm::length(shot.at(630, 350)), 0.02f);
    // This point is 70 pixels left of and 60 above the window's centre, clear of both hairs. The
    // next one has the same height but lies on the middle column, where the vertical hair runs.
    EXPECT_GT(glm::length(shot.at(250, 120)), 0.3f) << "the view shows through the lens";
    EXPECT_LT(glm::length(shot.at(320, 120)), 0.2f) << "the vertical hair crosses the lens";
}

}  // namespace
}  // namespace engine
