/*
 * Checks how a Canvas turns anchors, pivots, offsets and scales into rectangles in screen pixels.
 * Each test builds a small object tree in its own Engine, or a bare Canvas for the scale alone,
 * asks for a layout at a given screen size and compares it with figures worked out by hand. The
 * figures rest on a 1280x720 reference size: a scale factor comes from the screen, sizes are
 * computed in canvas units, and the result is multiplied by the factor. Layout entries are read by
 * index, so the parent-first order of the list is part of what the tests rely on.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

// Anchors and pivot are fractions with (0, 0) at the top left; position and sizeDelta are canvas
// units. Size is the anchor span times the parent's size plus sizeDelta, and the pivot point sits
// at the anchor plus anchoredPosition. For the bottom-right case on the 1280x960 canvas: 1280 - 10
// - 100 = 1170 across and 960 - 10 - 50 = 900 down, times 0.8 gives 936 and 720. For the stretched
// case the width is 1280 - 40 = 1240, centred, so 20 remain on each side.
struct Placement {
    const char* name;
    glm::vec2 screen;
    glm::vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
    CanvasRect expected;  // screen pixels
};

// At 1280x720 a canvas unit is a pixel; at 1024x768 (4:3, Expand) it is 0.8 px on a 1280x960 canvas.
const Placement kPlacements[] = {
    {"centred box 16:9",
     {1280, 720},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {0.5f, 0.5f},
     {540, 310, 200, 100}},
    {"centred box 4:3",
     {1024, 768},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {0.5f, 0.5f},
     {432, 344, 160, 80}},
    {"top-left corner with offset",
     {1280, 720},
     {0, 0},
     {0, 0},
     {20, 30},
     {100, 50},
     {0, 0},
     {20, 30, 100, 50}},
    {"bottom-right corner 4:3",
     {1024, 768},
     {1, 1},
     {1, 1},
     {-10, -10},
     {100, 50},
     {1, 1},
     {1024 - 88, 768 - 48, 80, 40}},
    {"stretched with margins",
     {1280, 720},
     {0, 0},
     {1, 1},
     {0, 0},
     {-40, -20},
     {0.5f, 0.5f},
     {20, 10, 1240, 700}},
    {"bottom strip 4:3", {1024, 768}, {0, 1}, {1, 1}, {0, 0}, {0, 100}, {0.5f, 1}, {0, 768 - 80, 1024, 80}},
    {"pivot at right edge",
     {1280, 720},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 100},
     {1, 0},
     {540, 360, 100, 100}},
};

class CanvasLayout : public ::testing::TestWithParam<Placement> {};

TEST_P(CanvasLayout, PlacesTheWidgetInScreenPixels) {
    const Placement& p = GetParam();
    Engine engine;
    GameObject& root = engine.createObject("Canvas");
    Canvas& canvas = *root.addComponent<Canvas>();
    GameObject& widget = engine.createObject("Widget", &root);
    RectTransform& rect = *widget.addComponent<RectTransform>();
    rect.anchorMin = p.anchorMin;
    rect.anchorMax = p.anchorMax;
    rect.anchoredPosition = p.anchoredPosition;
    rect.sizeDelta = p.sizeDelta;
    rect.pivot = p.pivot;

    const std::vector<CanvasWidget> laid = canvas.layout(p.screen);
    // The canvas object itself is entry 0 and the widget entry 1. The ASSERT stops the test before
    // an index past the end is read.
    ASSERT_EQ(laid.size(), 2u);
    EXPECT_EQ(laid[1].object, &widget);
    // A hundredth of a pixel allows for rounding, as 0.8 has no exact float form.
    EXPECT_NEAR(laid[1].rect.x, p.expected.x, 0.01f);
    EXPECT_NEAR(laid[1].rect.y, p.expected.y, 0.01f);
    EXPECT_NEAR(laid[1].rect.width, p.expected.width, 0.01f);
    EXPECT_NEAR(laid[1].rect.height, p.expected.height, 0.01f);
}

// gtest accepts only letters, digits and underscores in parameter names, so "centred box 16:9"
// becomes "centred_box_16_9". Names must still differ after this replacement. The cast is needed
// because isalnum is undefined for negative char values.
std::string placementName(const ::testing::TestParamInfo<Placement>& placement) {
    std::string name = placement.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Placements, CanvasLayout, ::testing::ValuesIn(kPlacements), placementName);

// Two ratios decide the scale: screen width over 1280 and height over 720. Expand takes the
// smaller, so 2560x1080 with 2 and 1.5 gives 1.5; Shrink takes the larger. The third mode blends
// them, with match 0 meaning width and 1 meaning height. For 2560x360 the ratios are 2 and 0.5,
// whose geometric mean is 1, where a plain average would give 1.25.
TEST(CanvasScale, MatchModesAtWideAndSquareScreens) {
    Canvas canvas;
    struct Case {
        const char* mode;
        float match;
        glm::vec2 screen;
        float scale;
    };
    const Case cases[] = {
        {"Expand", 0.5f, {1280, 720}, 1.0f},
        {"Expand", 0.5f, {1024, 768}, 0.8f},
        {"Expand", 0.5f, {2560, 1080}, 1.5f},
        {"Shrink", 0.5f, {1024, 768}, 768.0f / 720.0f},
        {"MatchWidthOrHeight", 0.0f, {1024, 768}, 0.8f},
        {"MatchWidthOrHeight", 1.0f, {1024, 768}, 768.0f / 720.0f},
        // Halfway in log space: the geometric mean of both scales.
        {"MatchWidthOrHeight", 0.5f, {2560, 360}, 1.0f},
    };
    for (const Case& c : cases) {
        canvas.screenMatchMode = c.mode;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(c.screen), c.scale, 1e-4f)
            << c.mode << " " << c.screen.x << "x" << c.screen.y;
    }
}

TEST(CanvasLayoutTree, NestsRectsSkipsInactiveBranchesAndKeepsHierarchyOrder) {
    Engine engine;
    GameObject& root = engine.createObject("Canvas");
    Canvas& canvas = *root.addComponent<Canvas>();
    GameObject& panel = engine.createObject("Panel", &root);
    RectTransform& panelRect = *panel.addComponent<RectTransform>();
    panelRect.anchorMin = {0, 0};
    panelRect.anchorMax = {0, 0};
    panelRect.pivot = {0, 0};
    panelRect.anchoredPosition = {100, 100};
    panelRect.sizeDelta = {400, 200};
    GameObject& fill = engine.createObject("Fill", &panel);  // no RectTransform: fills its parent
    GameObject& hidden = engine.createObject("Hidden", &panel);
    // Active in itself, so it can be missing from the layout only because its parent is inactive.
    engine.createObject("UnderHidden", &hidden);
    hidden.setActive(false);
    GameObject& after = engine.createObject("After", &root);
    RectTransform& afterRect = *after.addComponent<RectTransform>();
    // The pivot keeps its default. The expected x below fits a centred one: (640 - 5) * 0.5 =
    // 317.5.
    afterRect.anchorMin = afterRect.anchorMax = {0.5f, 0.5f};
    afterRect.sizeDelta = {10, 10};

    const std::vector<CanvasWidget> laid = canvas.layout({640, 360});
    std::vector<GameObject*> order;
    for (const CanvasWidget& w : laid) order.push_back(w.object);
    // Parents come before their children and a whole branch before the next sibling, which is why
    // Fill precedes After.
    EXPECT_EQ(order, (std::vector<GameObject*>{&root, &panel, &fill, &after}));
    // Half scale at 640x360.
    EXPECT_FLOAT_EQ(laid[2].rect.x, 50.0f);
    EXPECT_FLOAT_EQ(laid[2].rect.width, 200.0f);
    EXPECT_FLOAT_EQ(laid[3].rect.x, 317.5f);
    // After is 5 pixels wide on screen, from 317.5 to 322.5, so 320 lies inside and 330 outside.
    EXPECT_TRUE(laid[3].rect.contains({320, 180}));
    EXPECT_FALSE(laid[3].rect.contains({330, 180}));
}

// A panel's scale shrinks it and its children about its pivot, as a scale transition needs.
TEST(CanvasLayoutTree, ScaleShrinksABranchAboutItsPivot) {
    // Unscaled, the panel would cover 440 to 840 across and 260 to 460 down. Halving it about its
    // centre (640, 360) gives 200x100 at (540, 310). The child multiplies its own scale with the
    // panel's: 100 * 3 * 0.5 = 150 wide and 50 * 2 * 0.5 = 50 high.
    Engine engine;
    GameObject& root = engine.createObject("Canvas");
    Canvas& canvas = *root.addComponent<Canvas>();
    GameObject& panel = engine.createObject("Panel", &root);
    panel.addComponent<RectTransform>()->sizeDelta = {400, 200};
    panel.transform().localScale = {0.5f, 0.5f, 1.0f};
    GameObject& corner = engine.createObject("Corner", &panel);
    RectTransform& cornerRect = *corner.addComponent<RectTransform>();
    cornerRect.anchorMin = cornerRect.anchorMax = cornerRect.pivot = {0, 0};
    cornerRect.sizeDelta = {100, 50};
    corner.transform().localScale = {3.0f, 2.0f, 1.0f};

    const std::vector<CanvasWidget> laid = canvas.layout({1280, 720});
    ASSERT_EQ(laid.size(), 3u);
    const CanvasRect& p = laid[1].rect;
    EXPECT_FLOAT_EQ(p.x, 540.0f);
    EXPECT_FLOAT_EQ(p.y, 310.0f);
    EXPECT_FLOAT_EQ(p.width, 200.0f);
    EXPECT_FLOAT_EQ(p.height, 100.0f);
    EXPECT_FLOAT_EQ(laid[1].contentScale, 0.5f);
    const CanvasRect& c = laid[2].rect;
    EXPECT_FLOAT_EQ(c.x, 540.0f) << "its pivot, the panel's corner, stays put";
    EXPECT_FLOAT_EQ(c.y, 310.0f);
    EXPECT_FLOAT_EQ(c.width, 150.0f);
    EXPECT_FLOAT_EQ(c.height, 50.0f);
    // 0.5 from the panel times 2 from the child's own (3, 2); with an uneven scale the 3 does not
    // count here.
    EXPECT_FLOAT_EQ(laid[2].contentScale, 1.0f);
}

TEST(CanvasActive, ListsEnabledCanvasesOnActiveObjectsBySortingOrder) {
    Engine engine;
    // Top is made before Bottom, so creation order cannot produce the expected list by chance. The
    // orders 0 and 1 of the two excluded canvases would put them between the others if they were
    // listed.
    auto make = [&](const char* name, int order) -> Canvas& {
        Canvas& c = *engine.createObject(name).addComponent<Canvas>();
        c.sortingOrder = order;
        return c;
    };
    Canvas& top = make("Top", 5);
    Canvas& bottom = make("Bottom", -1);
    make("Off", 0).setEnabled(false);
    make("Hidden", 1).gameObject().setActive(false);
    EXPECT_EQ(Canvas::active(engine), (std::vector<Canvas*>{&bottom, &top}));
}

}  // namespace
}  // namespace engine
