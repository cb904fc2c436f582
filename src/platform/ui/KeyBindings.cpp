/*
 * Maps each action to one named input and tells from the frame's devices whether that action is
 * held or went down. Bindings are read from the profile on first use, so readers go through
 * ensureLoaded, which also repairs damaged or doubled entries. A rebinding runs from listen,
 * through offer with the next input, to bind, which swaps if needed, stores the result and raises
 * version_. Gamepad buttons and zoom steps count beside whatever input is bound.
 */
#include "platform/ui/KeyBindings.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/InputRouter.h"

namespace engine {

namespace {

// In bytes, not characters, as it is compared with the view's size.
constexpr std::size_t kLongestInput = 32;
// Compared letter for letter, so these must stay spelled as in defaultInput.
constexpr std::string_view kWheelUp = "Wheel Up";
constexpr std::string_view kWheelDown = "Wheel Down";

// The router's name for a mouse button's press on the world, or nothing for any other input.
const char* worldButton(std::string_view input) {
    if (input == "Mouse Left") return "Fire1";
    if (input == "Mouse Right") return "Fire2";
    if (input == "Mouse Middle") return "Fire3";
    return nullptr;
}

bool isWheel(std::string_view input) { return input == kWheelUp || input == kWheelDown; }

// Null for an action without a pad button of its own; the zoom actions get their pad steps through
// padZoomPresses instead.
const char* padButton(KeyBindings::Action action) {
    if (action == KeyBindings::Action::Fire) return KeyBindings::kPadFire;
    if (action == KeyBindings::Action::Scope) return KeyBindings::kPadScope;
    if (action == KeyBindings::Action::HoldBreath) return KeyBindings::kPadHoldBreath;
    return nullptr;
}

// Anything the window could have named: short, printable, no edge spaces. A profile edited by hand may
// hold anything else.
bool wellFormed(std::string_view input) {
    // The empty test comes first because front and back need at least one character.
    if (input.empty() || input.size() > kLongestInput || input.front() == ' ' || input.back() == ' ')
        return false;
    return std::none_of(input.begin(), input.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below 0x20;
        // the cast lets names with UTF-8 letters through.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

}  // namespace

// These texts also form the profile keys and are what named matches, so changing one orphans the
// binding stored under it.
const char* KeyBindings::name(Action action) {
    switch (action) {
        case Action::Fire:
            return "Fire";
        case Action::Scope:
            return "Scope";
        case Action::Reload:
            return "Reload";
        case Action::ZoomIn:
            return "ZoomIn";
        case Action::ZoomOut:
            return "ZoomOut";
        case Action::Pause:
            return "Pause";
        case Action::Help:
            return "Help";
        case Action::HoldBreath:
            return "HoldBreath";
        case Action::FreeCursor:
            break;
    }
    return "FreeCursor";
}

std::optional<KeyBindings::Action> KeyBindings::named(std::string_view text) {
    for (Action action : kActions)
        if (text == name(action)) return action;
    return std::nullopt;
}

std::string KeyBindings::namesList() {
    std::string list;
    for (Action action : kActions) list += (list.empty() ? "" : ", ") + std::string(name(action));
    return list;
}

std::string KeyBindings::profileKey(Action action) { return std::string(name(action)) + "Key"; }

// Each default must differ from the others and pass accepts for its action: ensureLoaded falls
// back on them without a further check and relies on both.
const char* KeyBindings::defaultInput(Action action) {
    switch (action) {
        case Action::Fire:
            return "Mouse Left";
        case Action::Scope:
            return "Mouse Right";
        case Action::Reload:
            return "R";
        case Action::ZoomIn:
            return "Wheel Up";
        case Action::ZoomOut:
            return "Wheel Down";
        case Action::Pause:
            return "Escape";
        case Action::Help:
            return "H";
        case Action::HoldBreath:
            return "Left Shift";
        case Action::FreeCursor:
            break;
    }
    return "Left Alt";
}

bool KeyBindings::accepts(Action action, const std::string& input) {
    if (!wellFormed(input)) return false;
    return action != Action::FreeCursor || (!worldButton(input) && !isWheel(input));
}

// An engine without a profile (a bare test of the window) plays on the defaults until it gets one.
void KeyBindings::ensureLoaded() const {
    if (loaded_) return;
    // Without a profile this stays false, so each later call builds the defaults again and looks
    // once more for a profile.
    loaded_ = engine_.hasPrefs();
    for (Action action : kActions) {
        const std::string stored = loaded_
                                       ? engine_.prefs().getString(profileKey(action), defaultInput(action))
                                       : defaultInput(action);
        inputs_[slot(action)] = accepts(action, stored) ? stored : defaultInput(action);
    }
    // Two actions on one input is damage too: those off their default go back to it until none share,
    // which ends because the defaults are all different.
    // Neither of two sharing one keeps it, as the profile does not say which was meant.
    for (bool changed = true; changed;) {
        changed = false;
        // Counting in a snapshot treats sharers alike: with Reload and Help both on "X", both go
        // back, while a live count would find the second alone and leave it. A reset can cause a
        // new clash, hence the loop: Reload and Help on "H" with Pause on "R" first sends Reload
        // to "R", then Pause to "Escape".
        const std::array<std::string, kActionCount> before = inputs_;
        for (Action action : kActions) {
            std::string& mine = inputs_[slot(action)];
            const bool shared = std::count(before.begin(), before.end(), mine) > 1;
            if (shared && mine != defaultInput(action)) {
                mine = defaultInput(action);
                changed = true;
            }
        }
    }
}

void KeyBindings::reload() {
    loaded_ = false;
    ensureLoaded();
    // Raised even if the profile held the same inputs, so labels are redrawn after each reload.
    ++version_;
}

const std::string& KeyBindings::input(Action action) const {
    ensureLoaded();
    return inputs_[slot(action)];
}

// Bindings are kept distinct, so the first match is the only one.
std::optional<KeyBindings::Action> KeyBindings::actionOn(const std::string& text) const {
    for (Action action : kActions)
        if (input(action) == text) return action;
    return std::nullopt;
}

int KeyBindings::presses(Action action) const { return boundPresses(action) + padZoomPresses(action); }

// The steps are signed: -2 gives ZoomOut two presses and ZoomIn none.
int KeyBindings::padZoomPresses(Action action) const {
    const int steps = engine_.service<engine::InputRouter>().padZoomSteps();
    if (action == Action::ZoomIn) return std::max(0, steps);
    if (action == Action::ZoomOut) return std::max(0, -steps);
    return 0;
}

int KeyBindings::boundPresses(Action action) const {
    const std::string& bound = input(action);
    if (isWheel(bound)) {
        const int notches = engine_.service<engine::InputRouter>().zoomNotches();
        // Only turns in the bound direction count: notches of -2 are two presses for "Wheel Down"
        // and none for "Wheel Up".
        return std::max(0, bound == kWheelUp ? notches : -notches);
    }
    const TouchInput& devices = engine_.service<engine::TouchInput>();
    const char* pad = padButton(action);
    const int byPad = pad && devices.GetButtonDown(pad) ? 1 : 0;
    // The larger of the two, not the sum, so a trigger and a mouse button going down in the same
    // frame make one press.
    if (const char* button = worldButton(bound))
        return std::max(byPad, devices.GetButtonDown(button) ? 1 : 0);
    return std::max(byPad, devices.GetKeyDown(bound) ? 1 : 0);
}

bool KeyBindings::pressed(Action action) const { return presses(action) > 0; }

bool KeyBindings::held(Action action) const {
    const std::string& bound = input(action);
    // A wheel has no held state, so the action counts as held just in the frames that bring a
    // press.
    if (isWheel(bound)) return pressed(action);
    const TouchInput& devices = engine_.service<engine::TouchInput>();
    const char* pad = padButton(action);
    if (pad && devices.GetButton(pad)) return true;
    if (const char* button = worldButton(bound)) return devices.GetButton(button);
    return devices.GetKey(bound);
}

// For example, Reload on "R" bound to "H" swaps with Help, which gets "R". Fire on "Mouse Left"
// bound to "Left Alt" is refused with FreeCursor as other, because FreeCursor cannot take a mouse
// button. Binding an action to the input it already has counts as Bound.
KeyBindings::Change KeyBindings::bind(Action action, const std::string& text) {
    ensureLoaded();
    Change change{action, text, Outcome::Bound, std::nullopt};
    const std::optional<Action> holder = actionOn(text);
    std::string& mine = inputs_[slot(action)];
    if (!accepts(action, text)) {
        change.outcome = Outcome::Refused;
    } else if (holder && *holder != action) {
        change.other = holder;
        if (accepts(*holder, mine)) {
            change.outcome = Outcome::Swapped;
            // The holder takes the old input before mine is overwritten, or both would end up on
            // the new one.
            inputs_[slot(*holder)] = mine;
            mine = text;
        } else {
            change.outcome = Outcome::Refused;
        }
    } else {
        mine = text;
    }
    if (change.outcome != Outcome::Refused) store();
    lastChange_ = change;
    // A refusal raises it too, so a screen watching the version can show lastChange_.
    ++version_;
    return change;
}

// Every binding in one write, so the profile never holds a half-made swap.
void KeyBindings::store() const {
    // Nothing was read from a profile, so there is none to write to.
    if (!loaded_) return;
    PrefStore& prefs = engine_.prefs();
    PrefTransaction transaction(prefs, PrefDurability::Normal);
    for (Action action : kActions) prefs.setString(profileKey(action), inputs_[slot(action)]);
    transaction.commit();
}

void KeyBindings::resetToDefaults() {
    // Loads first so that store has a profile to write to and a later read does not load the old
    // bindings over the defaults.
    ensureLoaded();
    for (Action action : kActions) inputs_[slot(action)] = defaultInput(action);
    store();
    lastChange_.reset();
    listening_.reset();
    ++version_;
}

void KeyBindings::listen(Action action) {
    listening_ = action;
    // The unscaled clock matches the one listening reads.
    listenStarted_ = engine_.time().unscaledTime();
    ++version_;
}

std::optional<KeyBindings::Action> KeyBindings::listening() const {
    // Expiry is worked out on reading; listening_ itself stays set until a new listen, a stop, a
    // reset or an answer.
    if (listening_ && engine_.time().unscaledTime() - listenStarted_ > kListenSeconds) return std::nullopt;
    return listening_;
}

// Returns true even when bind refuses, so the input is still used up. If FreeCursor listens and
// gets "Mouse Left", the listen stays open, but its start time is kept and the five seconds run
// on.
bool KeyBindings::offer(const std::string& text) {
    const std::optional<Action> action = listening();
    if (!action) return false;
    const Change change = bind(*action, text);
    // An input the action cannot take at all leaves the listen open for another.
    if (change.outcome != Outcome::Refused || change.other) listening_.reset();
    return true;
}

}  // namespace engine
