/*
 * Drives a real window through the backend and judges widgets by the colours on screen and by
 * which buttons hear a press. The fixture builds a canvas, advances it by explicit frames, feeds
 * mouse and key input through SDL's event queue and reads pixels back from a screenshot file.
 * Widgets are placed in canvas units while clicks and pixel reads use window pixels, half as
 * large, so a test converts between the two.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/desktop/CanvasRenderer.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/SpriteFiles.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "support/PlacedWidget.h"
#include "support/SmallWindow.h"

namespace engine {
namespace {

// A 640x360 window (half the canvas reference size) with a canvas; skipped
// without a display.
class WidgetDrawingTest : public testsupport::SmallWindow {
protected:
    // A skip raised in the base class only ends that function, so it has to be checked again here
    // before the engine is used. Three frames then run with the canvas in place before a test adds
    // to it.
    void SetUp() override {
        SmallWindow::SetUp();
        if (IsSkipped()) return;
        root = &engine.createObject("Canvas");
        root->addComponent<Canvas>();
        for (int i = 0; i < 3; ++i) step();
    }

    // Each step passes the same sixtieth of a second, so the time a test simulates does not depend
    // on how fast the machine draws.
    void step() { backend->frame(1.0f / 60.0f); }

    // The centre is measured from the parent's corner, in canvas units: a child at (200, 200) in a
    // 400 x 400 panel lies exactly over that panel.
    GameObject& widget(const char* name, GameObject& parent, const glm::vec2& centre, const glm::vec2& size) {
        return testsupport::placedWidget(engine, parent, name, centre, size);
    }

    // Takes window pixels counted from the top left and gives back channels from 0 to 1. The first
    // step draws whatever the test has just changed; the process id in the file name keeps test
    // processes running side by side from reading each other's image.
    glm::vec3 pixel(int x, int y) {
        step();
        const std::string file =
            (std::filesystem::path(::testing::TempDir()) / (std::to_string(::getpid()) + "-widgets.png"))
                .string();
        // The request is met by the frame that follows, so the file can only be read after another
        // step.
        backend->requestScreenshot(file);
        step();
        int w = 0, h = 0, channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 3);
        if (!data) throw std::runtime_error("no screenshot at " + file);
        // Three channels were asked for, whatever the file holds. In an image 640 wide, pixel
        // (200, 100) starts at byte (100 * 640 + 200) * 3 = 192600.
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
        const glm::vec3 c = glm::vec3(data[i], data[i + 1], data[i + 2]) / 255.0f;
        stbi_image_free(data);
        return c;
    }

    // Press and release are both queued before the single frame, so one step has to handle the
    // whole click. SDL copies a pushed event, which lets the local one go.
    void click(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
        step();
    }

    // Unlike a click, each half gets a frame of its own: the key is seen held down in one and
    // released in the next.
    void key(SDL_Keycode code) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = code;
            SDL_PushEvent(&e);
            step();
        }
    }

    // Stays null when the test is skipped for lack of a display.
    GameObject* root = nullptr;
};

TEST_F(WidgetDrawingTest, CanvasGroupFadesItsChildrenAndGatesPressesToWhatLiesBelow) {
    // Sampled before any widget exists, as the colour that must come back once the group is faded
    // out.
    const glm::vec3 sky = pixel(200, 100);
    // Canvas (400, 200) is pixel (200, 100); the group's button covers the one below.
    GameObject& below = widget("Below", *root, {400, 200}, {200, 200});
    int belowClicks = 0, coverClicks = 0;
    below.addComponent<Button>()->onClick.addListener([&] { ++belowClicks; });
    GameObject& panel = widget("Panel", *root, {400, 200}, {400, 400});
    CanvasGroup& group = *panel.addComponent<CanvasGroup>();
    GameObject& cover = widget("Cover", panel, {200, 200}, {400, 400});
    Image& image = *cover.addComponent<Image>();
    image.color = {0.0f, 1.0f, 0.0f, 1.0f};
    cover.addComponent<Button>()->onClick.addListener([&] { ++coverClicks; });

    EXPECT_LT(glm::length(pixel(200, 100) - glm::vec3(0, 1, 0)), 0.05f);
    group.alpha = 0.0f;
    EXPECT_LT(glm::length(pixel(200, 100) - sky), 0.02f) << "alpha 0 leaves none of the child";

    struct Case {
        const char* what;
        bool interactable, blocks;
        int below, cover;
    };
    // In the last row neither button hears the press: the group still blocks it from the one
    // below, yet its own button refuses it.
    const Case cases[] = {
        {"a plain group lets its button take the press", true, true, 0, 1},
        {"a non-blocking group lets the press through", true, false, 1, 0},
        {"a non-interactable group refuses it", false, true, 0, 0},
    };
    // The group's alpha is still 0 from the check above, so these presses also show that a fully
    // faded group goes on taking part in hit testing.
    for (const Case& c : cases) {
        belowClicks = coverClicks = 0;
        group.interactable = c.interactable;
        group.blocksRaycasts = c.blocks;
        click(200, 100);
        EXPECT_EQ(belowClicks, c.below) << c.what;
        EXPECT_EQ(coverClicks, c.cover) << c.what;
    }
}

TEST_F(WidgetDrawingTest, TheWindowsKeysMoveAFocusThatIsFramedAndPressTheFramedButton) {
    engine.setAssets(SNIPER_TEST_ASSETS);
    // Without its picture the frame would still draw, as a plain box.
    EXPECT_EQ(SpriteFiles::problem(SNIPER_TEST_ASSETS, CanvasRenderer::kFocusSprite), "");
    // Canvas (400, 200) is pixel (200, 100): a dark button 100 x 40 pixels on black.
    widget("Backdrop", *root, {640, 360}, {1280, 720}).addComponent<Image>()->color = {0, 0, 0, 1};
    GameObject& object = widget("Dark", *root, {400, 200}, {200, 80});
    object.addComponent<Image>()->color = {0.08f, 0.08f, 0.08f, 1.0f};
    int clicks = 0;
    object.addComponent<Button>()->onClick.addListener([&] { ++clicks; });
    // The brightest pixel across the button's top edge, where the frame lies.
    const auto edge = [this] {
        // The button is 40 pixels high around y = 100, so its top edge is at 80 and rows 73 to 84
        // lie on both sides of it. Every row costs two frames and a screenshot.
        float brightest = 0.0f;
        for (int y = 73; y <= 84; ++y) {
            const glm::vec3 c = pixel(200, y);
            brightest = std::max(brightest, (c.r + c.g + c.b) / 3.0f);
        }
        return brightest;
    };
    // Measured on the dark button itself, so the later checks compare against its own brightness
    // and not a fixed colour.
    const float unfocused = edge();
    key(SDLK_TAB);
    EXPECT_GT(edge(), unfocused + 0.3f) << "the focus frame is drawn";
    key(SDLK_RETURN);
    EXPECT_EQ(clicks, 1);
    // This point is far outside the button, which spans x 150 to 250, so the press lands on the
    // backdrop.
    click(600, 340);
    EXPECT_LT(edge(), unfocused + 0.05f) << "a mouse press hides it";
}

}  // namespace
}  // namespace engine
