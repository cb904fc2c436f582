/*
 * Feeds a parsed script to the input router, a few commands per poll, and checks the game's state
 * against what the script expects. Each poll first lets go of what the previous one tapped, then
 * sees whether a wait, hold or drag is still going on, and only then runs commands until one uses
 * up the frame. Commands address objects by their path in the scene and input by the router's own
 * calls. The checks and clicks share one way out: fail records the message, stops the script and
 * asks the engine to quit.
 */
#include "app/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "app/QuotedExcerpt.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/PrefStore.h"
#include "platform/input/TouchInput.h"
#include "platform/packages/ShooterInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasPointer.h"
#include "platform/ui/Gui.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {
// Frame times add up in floats; a wait due within this slack is due.
constexpr double kSlack = 1e-6;
// The finger a drag uses. A script's own touch commands choose their finger by number, so a touch
// with finger 0 addresses this same one.
constexpr int kDragFinger = 0;

// A name other than right or middle, an empty one included, means the left button.
MouseButton buttonNamed(const std::string& name) {
    if (name == "right") return MouseButton::Right;
    if (name == "middle") return MouseButton::Middle;
    return MouseButton::Left;
}

// Splits at each slash and keeps empty parts: "A/B" gives A and B, "A/" gives A and an empty part,
// and an empty path gives one empty part. The result is therefore never empty, which activeBelow
// needs for parts[0]. The views point into the path, which must outlive them.
std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash, find returns npos and min cuts it to the path's size. The last
        // start is then size + 1, which ends the loop.
        const std::size_t end = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Matches parts[depth] against this node and the later parts against its descendants, depth first.
// Siblings may share a name: when the first is inactive or lacks the rest of the path, the search
// goes on to the next. A destroyed node rules out everything below it.
GameObject* activeBelow(GameObject& node, const std::vector<std::string_view>& parts, std::size_t depth) {
    if (node.destroyed() || node.name() != parts[depth]) return nullptr;
    if (depth + 1 == parts.size()) return node.activeInHierarchy() ? &node : nullptr;
    for (GameObject* child : node.children())
        if (GameObject* found = activeBelow(*child, parts, depth + 1)) return found;
    return nullptr;
}

// The whole text must be an int that fits: "12a", "+5", an empty text and an overflowing number
// are refused. The value is to be used only when this returns true.
bool parseInt(const std::string& text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// One plain field's value as a script compares it: a number, or text (true/false for a switch).
struct FieldValue {
    // Empty for text and switches, which are then compared by text alone.
    std::optional<double> number;
    std::string text;
};

// Picks one field by name while a component's reflect walks through its fields. The found value is
// a copy, so it stays valid after the walk, and the component's field is left unchanged. The name
// is only viewed and must outlive this reading. A name that is absent, or belongs to a field of
// another kind, leaves found() empty.
class FieldReading : public PassingVisitor {
public:
    explicit FieldReading(std::string_view name) : name_(name) {}
    const std::optional<FieldValue>& found() const { return found_; }

    void visit(const char* name, int& value, const Limits&) override { number(name, value); }
    void visit(const char* name, float& value, const Limits&) override { number(name, value); }
    void visit(const char* name, bool& value) override { text(name, value ? "true" : "false"); }
    void visit(const char* name, std::string& value) override { text(name, value); }
    void visitSprite(const char* name, SpriteName& value) override { text(name, value); }

private:
    void number(const char* name, double value) {
        if (name_ != name) return;
        // The stream rounds to six significant digits, which is enough for a message; the
        // comparison uses the unrounded number.
        std::ostringstream shown;
        shown << value;
        found_ = FieldValue{value, shown.str()};
    }
    void text(const char* name, const std::string& value) {
        if (name_ == name) found_ = FieldValue{std::nullopt, value};
    }

    std::string_view name_;
    std::optional<FieldValue> found_;
};

// Float fields hold what the scene or the game wrote rounded to a float.
bool matches(const FieldValue& actual, const std::string& expected) {
    // A number is compared as a number, so "2.50" matches 2.5, and an expected text that is not
    // entirely a number does not match.
    if (!actual.number) return actual.text == expected;
    double wanted = 0.0;
    const auto [end, error] = std::from_chars(expected.data(), expected.data() + expected.size(), wanted);
    if (error != std::errc() || end != expected.data() + expected.size()) return false;
    // The tolerance grows with the expected value but is at least 0.0001: 250 allows 0.025 either
    // way, while 0.5 allows 0.0001.
    return std::abs(*actual.number - wanted) <= 1e-4 * std::max(1.0, std::abs(wanted));
}

// Gives the first component of that type, which the object goes on owning, or null.
Component* componentNamed(GameObject& object, std::string_view type) {
    for (const auto& component : object.components())
        if (component->typeName() == type) return component.get();
    return nullptr;
}
}  // namespace

ScriptedInput::ScriptedInput(Engine& engine, InputScript script, AtEnd atEnd)
    : engine_(engine), script_(std::move(script)), atEnd_(atEnd), previousPoll_(engine.hooks().pollInput) {
    // The initializer list has already copied the earlier hook, so replacing it here loses
    // nothing.
    engine_.hooks().pollInput = [this] { poll(); };
}

// The installed hook holds a bare pointer to this runner, so it must be gone before the runner is.
ScriptedInput::~ScriptedInput() { engine_.hooks().pollInput = previousPoll_; }

bool ScriptedInput::finished() const {
    // Having handed out the last command is not enough: a final hold or drag may still be running,
    // and a final tap is let go only in the next poll.
    return failed_ || (next_ >= script_.commands().size() && activity_ == Activity::None &&
                       releases_.empty() && padReleases_.empty());
}

double ScriptedInput::now() const { return engine_.time().unscaledTime(); }

void ScriptedInput::poll() {
    if (previousPoll_) previousPoll_();
    // This comes before the checks below, so a tapped key is released even while a wait begins or
    // after the script has failed.
    releaseEdges();
    if (failed_ || busy()) return;
    const auto& commands = script_.commands();
    // next_ moves on before the command runs, so no command is run twice. A check that fails
    // returns false like one that passes, and the failed_ test is what ends the loop then.
    while (next_ < commands.size() && !failed_)
        if (run(commands[next_++])) return;
    // Reached only in a poll where no command used up the frame. After a final tap the press goes
    // out in one poll, and the next one releases it and quits.
    if (atEnd_ == AtEnd::Quit && finished()) engine_.quit();
}

void ScriptedInput::releaseEdges() {
    for (const std::string& name : releases_) press(name, false);
    releases_.clear();
    for (PadButton button : padReleases_) engine_.service<engine::InputRouter>().padButton(button, false);
    padReleases_.clear();
}

bool ScriptedInput::busy() {
    switch (activity_) {
        case Activity::None:
            return false;
        case Activity::Wait:
            // A wait that has run out returns false, so the command after it runs in this same
            // poll. Hold and drag return true in their last poll, because their release uses up
            // that frame.
            if (now() + kSlack < until_) return true;
            activity_ = Activity::None;
            return false;
        case Activity::Hold:
            return holdBusy(now());
        case Activity::Drag:
            return dragBusy(now());
    }
    return false;
}

bool ScriptedInput::holdBusy(double time) {
    if (time + kSlack < until_) return true;
    // current_ is still the hold command, since poll runs no other while an activity is going on.
    press(current_->text, false);
    activity_ = Activity::None;
    return true;
}

// Sends one move per poll along a straight line. The numbers are start x and y, end x and y, and
// the duration in seconds.
bool ScriptedInput::dragBusy(double time) {
    const auto& n = current_->numbers;
    const float duration = n[4];
    // A drag of 0.5 s begun at 2.0 has progress 0.5 at 2.25, so from (100, 200) to (300, 200) the
    // finger is at (200, 200). A duration of zero goes straight to 1 and is never divided by.
    const float progress =
        duration > 0.0f && time + kSlack < until_ ? static_cast<float>((time - started_) / duration) : 1.0f;
    const glm::vec2 from{n[0], n[1]}, to{n[2], n[3]};
    const glm::vec2 position = progress >= 1.0f ? to : from + (to - from) * progress;
    engine_.service<engine::InputRouter>().touch(kDragFinger, TouchPhase::Move, position);
    // The last poll sends both the move to the exact end and the lift there, so the finger goes up
    // where the script said.
    if (progress >= 1.0f) {
        engine_.service<engine::InputRouter>().touch(kDragFinger, TouchPhase::Up, position);
        activity_ = Activity::None;
    }
    return true;
}

bool ScriptedInput::run(const Command& command) {
    using Kind = InputScript::Kind;
    InputRouter& router = engine_.service<engine::InputRouter>();
    const auto& n = command.numbers;
    // Hold and drag read their key and numbers through this pointer in later polls.
    current_ = &command;
    switch (command.kind) {
        case Kind::Wait:
            activity_ = Activity::Wait;
            // Even a wait of 0 ends this frame's share; the next poll finds it due and goes on.
            until_ = now() + command.numbers[0];
            return true;
        case Kind::Click:
            click(command);
            return true;
        case Kind::Key:
            return tap(command.text);
        case Kind::KeyDown:
        case Kind::KeyUp:
            // Nothing is queued in releases_ here, so a key-down lasts until the script sends its
            // key-up.
            press(command.text, command.kind == Kind::KeyDown);
            return true;
        case Kind::Hold:
            press(command.text, true);
            activity_ = Activity::Hold;
            until_ = now() + command.numbers[0];
            return true;
        case Kind::Pointer:
            // The router takes both a movement and a position. Pointer gives the position and
            // derives the movement: from (100, 50) to (130, 40) it is (30, -10). Move below gives
            // the movement and derives the position.
            router.mouseMotion(glm::vec2(n[0], n[1]) - router.cursor(), {n[0], n[1]});
            return true;
        case Kind::Move:
            router.mouseMotion({n[0], n[1]}, router.cursor() + glm::vec2(n[0], n[1]));
            return true;
        case Kind::Press:
        case Kind::Release:
            router.mouseButton(buttonNamed(command.text), command.kind == Kind::Press, router.cursor());
            return true;
        case Kind::ClickAt:
            clickAt({n[0], n[1]});
            return true;
        case Kind::TouchDown:
        case Kind::TouchMove:
        case Kind::TouchUp:
            router.touch(static_cast<int>(n[0]), touchPhase(command.kind), {n[1], n[2]});
            return true;
        case Kind::Drag:
            return startDrag(command);
        case Kind::Scroll:
            router.wheel(n[0]);
            return true;
        case Kind::Aim:
            aim(command);
            // Aiming leaves the frame open, so a fire on the next line goes out in the same poll.
            return false;
        case Kind::Fire:
            return tap("Fire1");
        case Kind::Scope:
            return tap("Fire2");
        case Kind::PadButton:
        case Kind::PadButtonDown:
        case Kind::PadButtonUp:
        case Kind::PadStick:
        case Kind::PadTrigger:
            return pad(command);
        case Kind::Type:
            router.text(command.text);
            return false;
        case Kind::ExpectPref:
            expectPref(command);
            return false;
        case Kind::ExpectText:
            expectText(command);
            return false;
        case Kind::ExpectField:
            expectField(command);
            return false;
        case Kind::ExpectHeard:
            expectHeard(command);
            return false;
        case Kind::Screenshot:
            // A run without the hook logs the skipped picture and carries on, so the same script
            // can be used with and without a window.
            if (engine_.hooks().screenshot)
                engine_.hooks().screenshot(command.text);
            else
                engine_.log().write(
                    script_.where(command.line, "no window to take a screenshot of; skipped"));
            return true;
        case Kind::Quit:
            engine_.quit();
            return true;
    }
    return false;
}

// Presses now and leaves the release to the next poll, so the frame in between sees the input held
// down.
bool ScriptedInput::tap(const std::string& name) {
    press(name, true);
    releases_.push_back(name);
    return true;
}

// The virtual gamepad enters the router where the window's controller events do.
bool ScriptedInput::pad(const Command& command) {
    using Kind = InputScript::Kind;
    InputRouter& router = engine_.service<engine::InputRouter>();
    // Only the stick and trigger cases use the side; for the buttons the text is a button's name.
    const PadSide side = command.text == "left" ? PadSide::Left : PadSide::Right;
    switch (command.kind) {
        case Kind::PadStick:
            router.padStick(side, {command.numbers[0], command.numbers[1]});
            break;
        case Kind::PadTrigger:
            router.padTrigger(side, command.numbers[0]);
            break;
        default: {
            const PadButton button = *padButtonNamed(command.text);
            // PadButton and PadButtonDown both press, but only PadButton queues its release for
            // the next poll. A button sent down by PadButtonDown stays down until a PadButtonUp.
            router.padButton(button, command.kind != Kind::PadButtonUp);
            if (command.kind == Kind::PadButton) padReleases_.push_back(button);
        }
    }
    return true;
}

// Only puts the finger down. Moves start in the next poll, so even a drag of zero duration spreads
// its touch over two polls.
bool ScriptedInput::startDrag(const Command& command) {
    activity_ = Activity::Drag;
    started_ = now();
    until_ = started_ + command.numbers[4];
    engine_.service<engine::InputRouter>().touch(kDragFinger, TouchPhase::Down,
                                                 {command.numbers[0], command.numbers[1]});
    return true;
}

TouchPhase ScriptedInput::touchPhase(InputScript::Kind kind) {
    if (kind == InputScript::Kind::TouchDown) return TouchPhase::Down;
    return kind == InputScript::Kind::TouchUp ? TouchPhase::Up : TouchPhase::Move;
}

// A press and its release in one frame: the shortest click a mouse can make.
void ScriptedInput::clickAt(const glm::vec2& at) {
    InputRouter& router = engine_.service<engine::InputRouter>();
    // The pointer is moved first, so the cursor is already at the spot when the button goes down.
    router.mouseMotion(at - router.cursor(), at);
    router.mouseButton(MouseButton::Left, true, at);
    router.mouseButton(MouseButton::Left, false, at);
}

// "Fire1" and "Fire2" are the mouse buttons; everything else is a key.
void ScriptedInput::press(const std::string& name, bool down) {
    InputRouter& router = engine_.service<engine::InputRouter>();
    if (name == "Fire1")
        router.mouseButton(MouseButton::Left, down, router.cursor());
    else if (name == "Fire2")
        router.mouseButton(MouseButton::Right, down, router.cursor());
    else
        router.key(name, down);
}

// The path starts with a root object's name, and the first active match in the order of the roots
// wins.
GameObject* ScriptedInput::activeAt(std::string_view path) const {
    const auto parts = segments(path);
    for (GameObject* root : engine_.roots())
        if (GameObject* found = activeBelow(*root, parts, 0)) return found;
    return nullptr;
}

// A person's click on the control's drawn middle, so whatever would stop theirs stops it too.
void ScriptedInput::click(const Command& command) {
    // This form is for messages only; the search uses the text as the script wrote it.
    const std::string path = quotedExcerpt(command.text);
    GameObject* object = activeAt(command.text);
    if (!object) return fail(command.line, "no active object at " + path);
    if (!CanvasPointer::hasControl(*object)) return fail(command.line, "no control on " + path);
    const Gui& gui = engine_.service<engine::Gui>();
    const glm::vec2 screen(gui.screenWidth(), gui.screenHeight());
    const std::optional<CanvasRect> rect = Canvas::drawnRect(engine_, *object, screen);
    if (!rect) return fail(command.line, path + " is not drawn on any canvas");
    InputRouter& router = engine_.service<engine::InputRouter>();
    if (router.captured())
        return fail(command.line, "the cursor is captured, so a click on " + path +
                                      " would be a shot; free it first (key-down LeftAlt)");
    // A rectangle at (100, 40) sized 60 by 20 is clicked at (130, 50).
    const glm::vec2 at{rect->x + rect->width / 2, rect->y + rect->height / 2};
    // The receiver is looked up before the click, because the click may change what lies at that
    // point.
    const CanvasHit hit = router.hitAt(at);
    // Judged before the click: a button may switch itself off once it has done its work.
    const bool refused = hit.control == object && !CanvasPointer::accepts(*object);
    // The click goes out even when it is known to miss or be refused, and the failure is reported
    // afterwards.
    clickAt(at);
    // A refusal needs its own test: there the hit control is the wanted one, so the comparison
    // below would let it pass.
    if (refused)
        fail(command.line, "control " + path + " refused the click");
    else if (hit.control != object)
        fail(command.line, "the click on " + path + " at " + pixels(at) + " " + receiver(hit));
}

std::string ScriptedInput::pixels(const glm::vec2& at) {
    // The casts cut off fractions, so 130.5 is shown as 130.
    return std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
}

// Tells three outcomes apart: no widget under the point, a widget that belongs to a control, and a
// widget without one that keeps the click from going further.
std::string ScriptedInput::receiver(const CanvasHit& hit) {
    if (!hit.widget) return "reached the world";
    if (hit.control) return "reached " + quotedExcerpt(hit.control->path());
    return "stopped at " + quotedExcerpt(hit.widget->path());
}

void ScriptedInput::aim(const Command& command) {
    GameObject* target = activeAt(command.text);
    if (!target) return fail(command.line, "no active object at " + quotedExcerpt(command.text));
    // The aim goes to the object's transform position, which need not be the middle of what is
    // drawn. A player rig is preferred, the first one found, and the main camera is turned only
    // when there is none.
    const glm::vec3 point = target->transform().position();
    const auto rigs = engine_.findObjectsOfType<ShooterInput>();
    if (!rigs.empty()) return rigs.front()->AimAt(point);
    Camera* camera = Camera::main(engine_);
    if (!camera) return fail(command.line, "no player rig or main camera to aim");
    camera->transform().lookAt(point);
}

void ScriptedInput::expectPref(const Command& command) {
    PrefStore& prefs = engine_.prefs();
    const std::string& key = command.text;
    const std::string& expected = command.value;
    // An unset key has to be caught first, since the reads below would answer with a fallback
    // instead of a stored value.
    if (!prefs.hasKey(key))
        return fail(command.line,
                    "pref " + quotedExcerpt(key) + " is not set, expected " + quotedExcerpt(expected));
    // The store is typed: an int key reads the same whatever the fallback.
    const bool holdsInt = prefs.getInt(key, 0) == prefs.getInt(key, 1);
    int expectedInt = 0;
    // Numbers are compared as ints when the key holds one and the expected text parses, so "03"
    // matches a stored 3. A text key is compared letter for letter, so there "03" and "3" differ.
    const bool matches = holdsInt && parseInt(expected, expectedInt) ? prefs.getInt(key) == expectedInt
                                                                     : prefs.getString(key) == expected;
    if (matches) return;
    const std::string actual = holdsInt ? std::to_string(prefs.getInt(key)) : prefs.getString(key);
    fail(command.line, "pref " + quotedExcerpt(key) + " is " + quotedExcerpt(actual) + ", expected " +
                           quotedExcerpt(expected));
}

void ScriptedInput::expectText(const Command& command) {
    const std::string path = quotedExcerpt(command.text);
    GameObject* object = activeAt(command.text);
    if (!object) return fail(command.line, "no active object at " + path);
    const Text* label = object->getComponent<Text>();
    if (!label) return fail(command.line, "no text on " + path);
    // The whole label must match, including case, spaces and line breaks.
    if (label->text != command.value)
        fail(command.line,
             path + " shows " + quotedExcerpt(label->text) + ", expected " + quotedExcerpt(command.value));
}

void ScriptedInput::expectField(const Command& command) {
    const std::string path = quotedExcerpt(command.text);
    GameObject* object = activeAt(command.text);
    if (!object) return fail(command.line, "no active object at " + path);
    // The part before the first dot names the component type and the rest names the field:
    // "Door.open" looks for the field open on a Door.
    const std::size_t dot = command.field.find('.');
    const std::string type = command.field.substr(0, dot);
    Component* component = componentNamed(*object, type);
    if (!component) return fail(command.line, "no " + quotedExcerpt(type) + " on " + path);
    FieldReading reading(std::string_view(command.field).substr(dot + 1));
    // reflect hands the component's fields to the reading, which keeps the one that was asked for.
    component->reflect(reading);
    const std::string name = path + " " + quotedExcerpt(command.field);
    if (!reading.found()) return fail(command.line, name + " is no number, switch or text field");
    if (!matches(*reading.found(), command.value))
        fail(command.line, name + " is " + quotedExcerpt(reading.found()->text) + ", expected " +
                               quotedExcerpt(command.value));
}

// The record starts afresh at each check, so the next one hears only what played after it.
void ScriptedInput::expectHeard(const Command& command) {
    AudioSystem& audio = engine_.service<engine::AudioSystem>();
    const bool heard = audio.playCount(command.text) > 0;
    // Cleared before the verdict but after the count is read, so a sound that has satisfied one
    // check cannot satisfy the next.
    audio.clearEvents();
    if (!heard) fail(command.line, quotedExcerpt(command.text) + " was not heard");
}

// Callers return right after this or have nothing left to do, and poll runs no command once
// failed_ is set, so the first failure's message is the one that is kept.
void ScriptedInput::fail(int line, const std::string& reason) {
    failed_ = true;
    failure_ = script_.where(line, reason);
    engine_.quit();
}

}  // namespace engine
