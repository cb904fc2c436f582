#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Service.h"

namespace engine {

class Engine;

// The player's choice of input for each action the game reads from the devices, kept in the profile
// (one text key per action: "FireKey", "ScopeKey", ...). An input is a key as the window names it ("R",
// "Space", "Left Alt"), a mouse button ("Mouse Left", "Mouse Right", "Mouse Middle") or a wheel
// direction ("Wheel Up", "Wheel Down"). No two actions share an input, so binding one that another
// action holds swaps the two and neither is ever left without one. A mouse button's press counts only
// where the input router gives it to the world, never on a control.
class KeyBindings : public Service {
public:
    enum class Action { Fire, Scope, Reload, ZoomIn, ZoomOut, Pause, Help, FreeCursor, HoldBreath };
    static constexpr std::size_t kActionCount = 9;
    static constexpr std::array<Action, kActionCount> kActions = {
        Action::Fire,  Action::Scope, Action::Reload,     Action::ZoomIn,    Action::ZoomOut,
        Action::Pause, Action::Help,  Action::FreeCursor, Action::HoldBreath};
    // An unanswered listen ends after this many seconds of the unscaled clock.
    static constexpr double kListenSeconds = 5.0;

    enum class Outcome { Bound, Swapped, Refused };
    // The last change asked for, for the settings screen to say what happened.
    struct Change {
        Action action;
        std::string input;
        Outcome outcome;
        std::optional<Action> other;  // the action swapped with, or the one that refused
    };

    // The gamepad's triggers, which fire and scope whatever inputs those actions are bound to, and its
    // left stick's click, which holds the breath.
    static constexpr const char* kPadFire = "Pad Fire";
    static constexpr const char* kPadScope = "Pad Scope";
    static constexpr const char* kPadHoldBreath = "Pad Hold Breath";

    explicit KeyBindings(Engine& engine) : engine_(engine) {}

    // "Fire", "Scope", "Reload", "ZoomIn", "ZoomOut", "Pause", "Help", "FreeCursor", "HoldBreath".
    static const char* name(Action action);
    static std::optional<Action> named(std::string_view name);
    static std::string namesList();
    static std::string profileKey(Action action);
    static const char* defaultInput(Action action);
    // Whether the action can take that input: holding the cursor free must stay on a key, or no click
    // could reach a control while it is held.
    static bool accepts(Action action, const std::string& input);

    const std::string& input(Action action) const;
    std::optional<Action> actionOn(const std::string& input) const;

    // What the devices did this frame for the action: held, gone down, and how many times it went down
    // (a wheel may turn several notches in a frame).
    bool held(Action action) const;
    bool pressed(Action action) const;
    int presses(Action action) const;

    // Binds and stores; an input another action holds is swapped with it, unless that action cannot take
    // the one given up, which refuses the change.
    Change bind(Action action, const std::string& input);
    void resetToDefaults();
    // Reads the profile again; a stored input that is damaged or held twice falls back to its default.
    void reload();

    // The next key, button or wheel notch the router offers binds the action.
    void listen(Action action);
    void stopListening() { listening_.reset(); }
    std::optional<Action> listening() const;
    // From the router, for each key or button going down and each whole wheel notch: true when a listen
    // took it, so nothing else sees it.
    bool offer(const std::string& input);

    const std::optional<Change>& lastChange() const { return lastChange_; }
    // Goes up with every change of a binding, so a screen knows when to redraw its labels.
    int version() const { return version_; }

private:
    void ensureLoaded() const;
    int boundPresses(Action action) const;
    int padZoomPresses(Action action) const;
    void store() const;
    std::size_t slot(Action action) const { return static_cast<std::size_t>(action); }

    Engine& engine_;
    mutable std::array<std::string, kActionCount> inputs_;
    mutable bool loaded_ = false;
    std::optional<Action> listening_;
    double listenStarted_ = 0.0;
    std::optional<Change> lastChange_;
    int version_ = 0;
};

}  // namespace engine
