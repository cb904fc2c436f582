#pragma once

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
//   click PATH                   click the Button on the first active object at PATH
//   key NAME                     press and release (down one frame, up the next)
//   hold NAME SECONDS            keep it down that long
//   pointer X Y                  mouse position in window pixels (origin top left)
//   drag X1 Y1 X2 Y2 SECONDS     primary pointer drag, feeding "Mouse X"/"Mouse Y"
//   scroll STEPS                 "Mouse ScrollWheel"
//   aim PATH                     turn the view onto that object's position
//   fire                         "Fire1" down for one frame
//   scope                        "Fire2" pressed
//   type TEXT                    the rest of the line into the focused text sink
//   expect-pref KEY VALUE        fail unless the profile holds VALUE under KEY
//   screenshot FILE              save the next drawn frame as a PNG (skipped without a window)
//   quit                         end the game
// NAME is a letter, Escape, Space, Return, or a button: Fire1, Fire2.
class InputScript {
public:
    enum class Kind {
        Wait,
        Click,
        Key,
        Hold,
        Pointer,
        Drag,
        Scroll,
        Aim,
        Fire,
        Scope,
        Type,
        ExpectPref,
        Screenshot,
        Quit
    };

    struct Command {
        Kind kind;
        int line;
        std::string text;            // path, key name, typed text or pref key
        std::string value;           // expected pref value
        std::vector<float> numbers;  // durations, coordinates and steps in the order written
    };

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
