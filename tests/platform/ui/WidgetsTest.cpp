/*
 * Exercises the text field, canvas group, pointer event and scroll view components without a
 * window. Text, keys and wheel movement are written to TouchInput in the poll phase of a step, and
 * the widgets react within that step. Pointer events, drags and group queries are called on the
 * components directly and take effect without a step. ScrollViewTest extends the common fixture
 * with a small canvas layout whose scroll distances are round numbers, so the expected positions
 * can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollView.h"

namespace engine {
namespace {

// Headless frames whose input is whatever the next poll hands in.
class WidgetsTest : public ::testing::Test {
protected:
    void frame(std::function<void(TouchInput&)> feed = nullptr) {
        // The hook stays installed after the step, so it keeps its own copy of feed. A call
        // without feed replaces it with one that delivers nothing.
        engine.hooks().pollInput = [this, feed] {
            if (feed) feed(engine.service<engine::TouchInput>());
        };
        engine.step(1.0f / 60.0f);
    }

    Engine engine;
};

TEST_F(WidgetsTest, InputFieldTakesTypedTextOnlyWhileFocusedUpToItsLimit) {
    struct Case {
        const char* what;
        int limit;
        std::string typed;
        std::string expected;
        int changes;
    };
    // A limit of 0 means unlimited. The accented letters take two bytes each in UTF-8, so a limit
    // of 2 keeps four bytes and drops the z. Text arriving in one frame counts as one change,
    // however long it is. When editing the escapes, note that a hex digit directly after one would
    // be read as part of it.
    const Case cases[] = {
        {"no limit", 0, "hello", "hello", 1},
        {"cut at the limit", 3, "hello", "hel", 1},
        {"limit counts characters, not bytes", 2, "\xc3\xa9\xc3\xa8z", "\xc3\xa9\xc3\xa8", 1},
        {"nothing typed", 0, "", "", 0},
    };
    for (const Case& c : cases) {
        InputField& field = *engine.createObject(c.what).addComponent<InputField>();
        field.characterLimit = c.limit;
        int changes = 0;
        field.onValueChanged.addListener([&] { ++changes; });
        // This text must be gone by the time the field gains focus, or it would turn up in front
        // of the expected text.
        frame([](TouchInput& in) { in.typeText("before focus"); });
        EXPECT_EQ(field.text, "") << c.what << ": unfocused fields ignore typing";
        field.focus();
        frame([&](TouchInput& in) { in.typeText(c.typed); });
        EXPECT_EQ(field.text, c.expected) << c.what;
        EXPECT_EQ(changes, c.changes) << c.what;
        EXPECT_TRUE(engine.service<engine::TouchInput>().focusedText().empty())
            << c.what << ": the field consumed the text";
        // The field stays in the engine after its case, and its listener refers to this
        // iteration's counter. Ending the edit keeps later typing away from it.
        field.endEdit();
    }
}

TEST_F(WidgetsTest, InputFieldBackspaceRemovesAWholeCharacterAndReturnEndsEditingOnce) {
    InputField& field = *engine.createObject("Name").addComponent<InputField>();
    int ends = 0;
    field.onEndEdit.addListener([&] { ++ends; });
    field.focus();
    // The last character is two bytes long, so removing a single byte would leave a broken
    // sequence instead of "ab".
    frame([](TouchInput& in) { in.typeText("ab\xc3\xa9"); });
    frame([](TouchInput& in) { in.setKey("Backspace", true); });
    EXPECT_EQ(field.text, "ab");
    // Backspace is released in the same frame that Return goes down, so the text stays "ab" while
    // the edit ends.
    frame([](TouchInput& in) {
        in.setKey("Backspace", false);
        in.setKey("Return", true);
    });
    EXPECT_FALSE(field.focused());
    EXPECT_EQ(ends, 1);
    frame([](TouchInput& in) { in.typeText("x"); });
    EXPECT_EQ(field.text, "ab") << "typing after Return goes nowhere";
    field.endEdit();
    EXPECT_EQ(ends, 1) << "ending an edit that is not running fires nothing";
    // The count is 1 after Return and the idle endEdit. A new focus starts a second edit, which
    // deactivating the object ends.
    field.focus();
    field.gameObject().setActive(false);
    EXPECT_EQ(ends, 2) << "hiding a focused field ends its edit";
}

TEST_F(WidgetsTest, CanvasGroupsCombineDownTheHierarchy) {
    GameObject& outer = engine.createObject("Outer");
    GameObject& inner = engine.createObject("Inner", &outer);
    GameObject& leaf = engine.createObject("Leaf", &inner);
    CanvasGroup& top = *outer.addComponent<CanvasGroup>();
    CanvasGroup& mid = *inner.addComponent<CanvasGroup>();
    // Alphas multiply along the parents: 0.5 times 0.5 gives 0.25 at the leaf, which has no group
    // of its own.
    top.alpha = 0.5f;
    mid.alpha = 0.5f;
    EXPECT_FLOAT_EQ(CanvasGroup::alphaOf(leaf), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::alphaOf(outer), 0.5f) << "a group does not reach upwards";
    // For the two flags a single false on the way up is enough. The inner group blocks interaction
    // for the leaf but not for its parent, and the outer group's raycast setting reaches the leaf
    // through both levels.
    mid.interactable = false;
    top.blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::interactableAt(leaf));
    EXPECT_TRUE(CanvasGroup::interactableAt(outer));
    EXPECT_FALSE(CanvasGroup::blocksRaycastsAt(leaf));
    mid.setEnabled(false);
    top.setEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::alphaOf(leaf), 1.0f) << "disabled groups have no say";
    EXPECT_TRUE(CanvasGroup::interactableAt(leaf));
    EXPECT_TRUE(CanvasGroup::blocksRaycastsAt(leaf));
}

TEST_F(WidgetsTest, PointerEventsReportThePointerAndClickOnlyWhenReleasedOver) {
    PointerEvents& events = *engine.createObject("Pad").addComponent<PointerEvents>();
    std::string heard;
    events.onPointerDown.addListener([&] { heard += "down "; });
    events.onPointerUp.addListener([&] { heard += "up "; });
    events.onPointerClick.addListener([&] { heard += "click "; });
    events.onDrag.addListener([&] { heard += "drag "; });
    events.pointerDown(4, {10, 20});
    EXPECT_EQ(events.lastPointerId(), 4);
    events.pointerDrag(4, {30, 20});
    EXPECT_EQ(events.lastPosition(), glm::vec2(30, 20));
    // The last argument says whether the pointer was released over the object. True gives "up
    // click" in that order; false gives "up" alone.
    events.pointerUp(4, {30, 20}, true);
    events.pointerDown(9, {0, 0});
    events.pointerUp(9, {0, 0}, false);
    EXPECT_EQ(heard, "down drag up click down up ");
    EXPECT_EQ(events.lastPointerId(), 9);
    events.setEnabled(false);
    events.pointerDown(2, {0, 0});
    EXPECT_EQ(events.lastPointerId(), 9) << "a disabled component hears nothing";
}

// A 200x100 view at the canvas's top-left over 400x300 content: 200 pixels of
// horizontal and 200 of vertical travel at 1280x720.
class ScrollViewTest : public WidgetsTest {
protected:
    // Content exceeds the view by 400 - 200 and 300 - 100, which gives the 200 pixels of travel on
    // each axis. The closing frame runs one step with this layout before a test moves anything.
    void SetUp() override {
        GameObject& root = engine.createObject("Canvas");
        root.addComponent<Canvas>();
        GameObject& viewObject = engine.createObject("View", &root);
        place(viewObject, {200, 100});
        GameObject& contentObject = engine.createObject("Content", &viewObject);
        content = place(contentObject, {400, 300});
        view = viewObject.addComponent<ScrollView>();
        view->content = &contentObject;
        frame();
    }

    // With both anchors and the pivot on one corner, sizeDelta is the full size and
    // anchoredPosition is the plain offset from the parent's corner.
    RectTransform* place(GameObject& object, const glm::vec2& size) {
        RectTransform& rect = *object.addComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.sizeDelta = size;
        return &rect;
    }

    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollViewTest, PositionIsClampedAndPlacesTheContent) {
    struct Case {
        glm::vec2 asked, kept, contentAt;
    };
    // Position y runs from 1 at the top to 0 at the bottom, so the content sits at (-200 x, -200
    // (1 - y)). Values outside 0 to 1 are clamped per axis: (-3, 7) becomes (0, 1) and leaves the
    // content at its origin.
    const Case cases[] = {
        {{0, 1}, {0, 1}, {0, 0}},
        {{1, 0}, {1, 0}, {-200, -200}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -100}},
        {{-3, 7}, {0, 1}, {0, 0}},
        {{2, -1}, {1, 0}, {-200, -200}},
    };
    for (const Case& c : cases) {
        view->setNormalizedPosition(c.asked);
        EXPECT_EQ(view->normalizedPosition(), c.kept) << c.asked.x << "," << c.asked.y;
        EXPECT_NEAR(content->anchoredPosition.x, c.contentAt.x, 1e-3f) << c.asked.x << "," << c.asked.y;
        EXPECT_NEAR(content->anchoredPosition.y, c.contentAt.y, 1e-3f) << c.asked.x << "," << c.asked.y;
    }
}

TEST_F(ScrollViewTest, DragAndWheelMoveOnlyTheScrollableAxes) {
    // Starting from (0, 1), 50 of 200 pixels moves x to 0.25 and 100 of 200 moves y down to 0.5.
    view->drag({-50, -100});
    EXPECT_NEAR(view->normalizedPosition().x, 0.25f, 1e-5f) << "dragging left shows more of the right";
    EXPECT_NEAR(view->normalizedPosition().y, 0.5f, 1e-5f) << "dragging up shows more of the bottom";
    // With the axis switched off x has to stay put; otherwise the drag would add 100 of 200 pixels
    // and reach 0.75.
    view->horizontal = false;
    view->drag({-100, 0});
    EXPECT_NEAR(view->normalizedPosition().x, 0.25f, 1e-5f);
    frame([](TouchInput& in) {
        // Mouse positions count y from the bottom of the screen, so 720 - 50 is 50 pixels below
        // the top and inside the 100 pixel high view. The step then adds 40 / 200 = 0.2 to 0.5.
        in.setMousePosition({100, 720 - 50});
        in.addAxis("Mouse ScrollWheel", 0.1f);
    });
    EXPECT_NEAR(view->normalizedPosition().y, 0.7f, 1e-5f) << "one wheel step up, 40 of 200 pixels";
    frame([](TouchInput& in) {
        in.setMousePosition({600, 300});
        in.addAxis("Mouse ScrollWheel", 0.1f);
    });
    EXPECT_NEAR(view->normalizedPosition().y, 0.7f, 1e-5f) << "the wheel away from the view";
}

}  // namespace
}  // namespace engine
