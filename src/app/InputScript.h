#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A script refused while parsing; the message reads "FILE:LINE: reason".
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A list of player actions for scripted runs, one command per line; "#" starts
// a comment anywhere on a line (so typed text cannot hold one). Commands:
//   wait SECONDS                 pause the script on the unscaled clock
//   click PATH                   mouse to the drawn middle of the control on the first active
//                                object at PATH, left press and release in one frame; fails
//                                unless that control took it (a modal or panel over it stops it)
//   key NAME                     press and release (down one frame, up the next)
//   key-down NAME / key-up NAME  one edge of a key
//   hold NAME SECONDS            keep it down that long
//   pointer X Y                  move the mouse to window pixels (origin top left)
//   move DX DY                   relative mouse motion in device counts
//   press B / release B          mouse button left, right or middle
//   click-at X Y                 mouse to X Y, left press and release in one frame
//   touch-down|touch-move|touch-up FINGER X Y   one touch event
//   drag X1 Y1 X2 Y2 SECONDS     a touch drag by finger 0
//   scroll NOTCHES               wheel notches (negative: towards the player)
//   aim PATH                     turn the view onto that object's position (unit tests only)
//   fire                         left button down for one frame
//   scope                        right button down for one frame
//   pad-button NAME              a gamepad button pressed and released (down one frame, up the
//                                next): a, b, start, leftshoulder, rightshoulder, dpup, dpdown,
//                                dpleft, dpright
//   pad-button-down NAME / pad-button-up NAME   one edge of a gamepad button
//   pad-stick left|right X Y     a stick's tilt, -1 to 1 each (Y down), kept until changed
//   pad-trigger left|right PULL  a trigger's pull, 0 to 1, kept until changed
//   type TEXT                    the rest of the line into the focused text sink
//   expect-pref KEY VALUE        fail unless the profile holds VALUE under KEY
//   expect-text PATH TEXT        fail unless the first active object at PATH shows exactly TEXT
//   expect-field PATH COMPONENT.FIELD VALUE   fail unless that object's first COMPONENT holds VALUE
//                                in its scene field FIELD (a bar's value, a camera's field of view):
//                                numbers within a ten-thousandth of their size, true/false, or text
//   expect-heard CLIP            fail unless CLIP has played since the last expect-heard (the first
//                                one: since the game started); each check starts the record afresh
//   screenshot FILE              save the next drawn frame as a PNG (skipped without a window)
//   quit                         end the game
// SECONDS run from 0 to 3600, FINGER is a whole number from 0 to 9 and every other number lies within
// +-100000. NAME is a letter, Escape, Space, Return, Tab, Up, Down, Left, Right,
// Alt (LeftAlt, RightAlt), LeftShift, RightShift, or a button: Fire1, Fire2. Everything but aim and
// type enters through the engine's input router, the same path as the window's events.
class InputScript {
public:
    enum class Kind {
        Wait,
        Click,
        Key,
        KeyDown,
        KeyUp,
        Hold,
        Pointer,
        Drag,
        Scroll,
        Move,
        Press,
        Release,
        ClickAt,
        TouchDown,
        TouchMove,
        TouchUp,
        Aim,
        Fire,
        Scope,
        PadButton,
        PadButtonDown,
        PadButtonUp,
        PadStick,
        PadTrigger,
        Type,
        ExpectPref,
        ExpectText,
        ExpectField,
        ExpectHeard,
        Screenshot,
        Quit
    };

    struct Command {
        Kind kind;
        int line;
        std::string text;            // path, key, pad button or side name, typed text or pref key
        std::string value;           // expected pref, text or field value
        std::string field;           // COMPONENT.FIELD of expect-field
        std::vector<float> numbers;  // durations, coordinates and steps in the order written
    };

    // Far beyond any hand-written or recorded script; each command costs many times its text once parsed.
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;

    // Both refuse a script of more than kMaxBytes, naming the file.
    static InputScript parse(std::string_view source, std::string file);
    static InputScript load(const std::filesystem::path& path);

    const std::string& file() const { return file_; }
    const std::vector<Command>& commands() const { return commands_; }
    // "FILE:LINE: reason", the form of every script message.
    std::string where(int line, const std::string& reason) const;

private:
    std::string file_;
    std::vector<Command> commands_;
};

}  // namespace engine
