/*
 * Turns the text of an input script into a list of commands, checking each line fully before
 * anything can play it. Loading vets the path and size, reads the whole file and hands the text to
 * the parser, which cuts it into lines, strips comments and looks up the first word in a constant
 * grammar table. The table row picks how the remaining words are read and which usage text a
 * refusal shows. Helpers throw a bare reason, and the parser adds file and line, so the first bad
 * line ends the parse and no partial script is returned.
 */
#include "app/InputScript.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/QuotedExcerpt.h"
#include "platform/input/Gamepad.h"

namespace engine {

namespace {

// The layout of the words after a command, which picks the case in readArguments. Commands with
// the same layout share a case, so a new one with a known layout is parsed from its Kind and its
// kGrammar row alone.
enum class Shape {
    Bare,
    Rest,
    KeyName,
    KeySeconds,
    Numbers,
    Seconds,
    KeyValue,
    PathFieldValue,
    ButtonName,
    PadButtonName,
    PadSideNumbers
};

struct Grammar {
    std::string_view word;
    InputScript::Kind kind;
    Shape shape;
    std::string_view usage;
    // For Numbers and PadSideNumbers this is the exact count a line must give; the side word of a
    // pad command is not included.
    std::size_t numbers = 0;
};

using Kind = InputScript::Kind;
// Rows are matched on the whole first word, so "key" never catches "key-down" and the order of the
// rows does not matter.
constexpr std::array kGrammar{
    Grammar{"wait", Kind::Wait, Shape::Seconds, "wait SECONDS", 1},
    Grammar{"click", Kind::Click, Shape::Rest, "click PATH"},
    Grammar{"key", Kind::Key, Shape::KeyName, "key NAME"},
    Grammar{"key-down", Kind::KeyDown, Shape::KeyName, "key-down NAME"},
    Grammar{"key-up", Kind::KeyUp, Shape::KeyName, "key-up NAME"},
    Grammar{"hold", Kind::Hold, Shape::KeySeconds, "hold NAME SECONDS", 1},
    Grammar{"pointer", Kind::Pointer, Shape::Numbers, "pointer X Y", 2},
    Grammar{"drag", Kind::Drag, Shape::Numbers, "drag X1 Y1 X2 Y2 SECONDS", 5},
    Grammar{"scroll", Kind::Scroll, Shape::Numbers, "scroll NOTCHES", 1},
    Grammar{"move", Kind::Move, Shape::Numbers, "move DX DY", 2},
    Grammar{"press", Kind::Press, Shape::ButtonName, "press left|right|middle"},
    Grammar{"release", Kind::Release, Shape::ButtonName, "release left|right|middle"},
    Grammar{"click-at", Kind::ClickAt, Shape::Numbers, "click-at X Y", 2},
    Grammar{"touch-down", Kind::TouchDown, Shape::Numbers, "touch-down FINGER X Y", 3},
    Grammar{"touch-move", Kind::TouchMove, Shape::Numbers, "touch-move FINGER X Y", 3},
    Grammar{"touch-up", Kind::TouchUp, Shape::Numbers, "touch-up FINGER X Y", 3},
    Grammar{"aim", Kind::Aim, Shape::Rest, "aim PATH"},
    Grammar{"fire", Kind::Fire, Shape::Bare, "fire"},
    Grammar{"scope", Kind::Scope, Shape::Bare, "scope"},
    Grammar{"pad-button", Kind::PadButton, Shape::PadButtonName, "pad-button NAME"},
    Grammar{"pad-button-down", Kind::PadButtonDown, Shape::PadButtonName, "pad-button-down NAME"},
    Grammar{"pad-button-up", Kind::PadButtonUp, Shape::PadButtonName, "pad-button-up NAME"},
    Grammar{"pad-stick", Kind::PadStick, Shape::PadSideNumbers, "pad-stick left|right X Y", 2},
    Grammar{"pad-trigger", Kind::PadTrigger, Shape::PadSideNumbers, "pad-trigger left|right PULL", 1},
    Grammar{"type", Kind::Type, Shape::Rest, "type TEXT"},
    Grammar{"expect-pref", Kind::ExpectPref, Shape::KeyValue, "expect-pref KEY VALUE"},
    Grammar{"expect-text", Kind::ExpectText, Shape::KeyValue, "expect-text PATH TEXT"},
    Grammar{"expect-field", Kind::ExpectField, Shape::PathFieldValue,
            "expect-field PATH COMPONENT.FIELD VALUE"},
    Grammar{"expect-heard", Kind::ExpectHeard, Shape::Rest, "expect-heard CLIP"},
    Grammar{"screenshot", Kind::Screenshot, Shape::Rest, "screenshot FILE"},
    Grammar{"quit", Kind::Quit, Shape::Bare, "quit"},
};

// Carries only the reason, because the helpers that throw it know neither the file nor the line;
// parse catches it and adds both.
struct LineError {
    std::string reason;
};

// Dropping "\r" lets scripts with Windows line endings parse, since parse splits on "\n" alone.
// The result is a view into the same text, and blank input gives an empty view.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The words are views into the given text, not copies. readArguments relies on this to work out
// where a word ends within the line.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
        // The last word has no blank after it, so the search returns npos and is clamped to the
        // end of the text.
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        found.push_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

// Durations stop at an hour, far beyond any scripted run, so a typo cannot park a run for ever.
constexpr double kMaxSeconds = 3600.0;
// Pixels, mouse counts and wheel notches stay within what a device could report.
constexpr double kMaxMagnitude = 100000.0;
constexpr double kMaxFinger = 9.0;

// The whole word must be consumed: "5s" stops at the "s" and is refused. A value such as "1e999"
// is well formed but out of range, so it becomes NaN and the caller's bounds turn it away with
// their own message.
double parsed(std::string_view word) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (end != word.data() + word.size() || (error != std::errc() && error != std::errc::result_out_of_range))
        throw LineError{quotedExcerpt(word) + " is not a number"};
    // Too large or too small to hold: refused by every bound below.
    return error == std::errc() ? value : std::nan("");
}

// NaN fails both comparisons, so it is refused with the bound.
bool within(double value, double low, double high) { return value >= low && value <= high; }

// The range is checked on the double, before narrowing, so the float conversion cannot overflow.
float number(std::string_view word) {
    const double value = parsed(word);
    if (!within(value, -kMaxMagnitude, kMaxMagnitude))
        throw LineError{quotedExcerpt(word) + " is not a number from -100000 to 100000"};
    return static_cast<float>(value);
}

float seconds(std::string_view word) {
    const double value = parsed(word);
    if (!within(value, 0.0, kMaxSeconds))
        throw LineError{quotedExcerpt(word) + " is not a duration from 0 to 3600 seconds"};
    return static_cast<float>(value);
}

// "2" and "2.0" both pass and "2.5" does not, as it differs from its truncated value. The finger
// is returned as a float because it shares the command's number list with the coordinates.
float finger(std::string_view word) {
    const double value = parsed(word);
    if (!within(value, 0.0, kMaxFinger) || value != std::trunc(value))
        throw LineError{"the finger must be a whole number from 0 to 9, not " + quotedExcerpt(word)};
    return static_cast<float>(value);
}

// Letters are upper-cased so "r" and "R" name the same key.
std::string keyName(std::string_view word) {
    // The cast to unsigned char is required: isalpha and toupper are undefined for negative char
    // values, which non-ASCII bytes can give.
    if (word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(word[0]))));
    for (std::string_view known :
         {"Escape", "Space", "Return", "Tab", "Up", "Down", "Left", "Right", "Fire1", "Fire2"})
        if (word == known) return std::string(word);
    // Key names with a space are written without it.
    if (word == "Alt" || word == "LeftAlt") return "Left Alt";
    if (word == "RightAlt") return "Right Alt";
    if (word == "LeftShift") return "Left Shift";
    if (word == "RightShift") return "Right Shift";
    throw LineError{"unknown key " + quotedExcerpt(word)};
}

// A stick tilts and a trigger pulls no further than the device can.
float padValue(Kind kind, std::string_view word) {
    const double value = parsed(word);
    // The lower bound depends on the command: -0.5 is a valid tilt for a stick but is refused as a
    // pull for a trigger.
    const double low = kind == Kind::PadTrigger ? 0.0 : -1.0;
    if (!within(value, low, 1.0))
        throw LineError{quotedExcerpt(word) + (kind == Kind::PadTrigger ? " is not a pull from 0 to 1"
                                                                        : " is not a tilt from -1 to 1")};
    return static_cast<float>(value);
}

// A touch names its finger first; a drag ends with its duration.
void readNumbers(Kind kind, const std::vector<std::string_view>& args, std::vector<float>& numbers) {
    // The caller has already matched the word count to the grammar, so position alone tells what a
    // word means. In "drag 10 20 30 40 0.5" the first four go through number and the fifth, where
    // i + 1 is 5, through seconds.
    const bool touch = kind == Kind::TouchDown || kind == Kind::TouchMove || kind == Kind::TouchUp;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (touch && i == 0)
            numbers.push_back(finger(args[i]));
        else if (kind == Kind::Drag && i + 1 == args.size())
            numbers.push_back(seconds(args[i]));
        else
            numbers.push_back(number(args[i]));
    }
}

// Expects rest to be trimmed, with the command word already removed. Text is copied into the
// command's strings, so a command does not depend on the script source staying alive.
void readArguments(const Grammar& grammar, std::string_view rest, InputScript::Command& command) {
    const auto args = words(rest);
    const auto usage = [&] { return LineError{"usage: " + std::string(grammar.usage)}; };
    switch (grammar.shape) {
        case Shape::Bare:
            if (!args.empty()) throw usage();
            return;
        case Shape::Rest:
            if (rest.empty()) throw usage();
            // Takes the untouched remainder rather than the split words, so blanks inside a path
            // or typed text are kept.
            command.text = rest;
            return;
        case Shape::KeyName:
            if (args.size() != 1) throw usage();
            command.text = keyName(args[0]);
            return;
        case Shape::KeySeconds:
            if (args.size() != 2) throw usage();
            command.text = keyName(args[0]);
            command.numbers = {seconds(args[1])};
            return;
        case Shape::Seconds:
            if (args.size() != 1) throw usage();
            command.numbers = {seconds(args[0])};
            return;
        case Shape::Numbers:
            if (args.size() != grammar.numbers) throw usage();
            readNumbers(grammar.kind, args, command.numbers);
            return;
        case Shape::ButtonName:
            if (args.size() != 1) throw usage();
            if (args[0] != "left" && args[0] != "right" && args[0] != "middle") throw usage();
            command.text = args[0];
            return;
        case Shape::PadButtonName:
            if (args.size() != 1) throw usage();
            // The name is checked while parsing so that a typo is reported with its line, but it
            // is stored as written.
            if (!padButtonNamed(args[0])) throw LineError{"unknown gamepad button " + quotedExcerpt(args[0])};
            command.text = args[0];
            return;
        case Shape::PadSideNumbers:
            // The extra one is the side word: "pad-stick left 0 -1" has three words for two
            // numbers.
            if (args.size() != grammar.numbers + 1 || (args[0] != "left" && args[0] != "right"))
                throw usage();
            command.text = args[0];
            for (std::size_t i = 1; i < args.size(); ++i)
                command.numbers.push_back(padValue(grammar.kind, args[i]));
            return;
        case Shape::KeyValue: {
            if (args.size() < 2) throw usage();
            command.text = args[0];
            // As rest is trimmed, it starts with the first word, and cutting that word's length
            // leaves the value with its inner blanks. Two words at least means the value is never
            // empty.
            command.value = trim(rest.substr(args[0].size()));
            return;
        }
        case Shape::PathFieldValue: {
            // Too few words are given the same 0 as a leading dot, so one test refuses both. The
            // other two parts of the test refuse a missing dot and a trailing one, leaving text on
            // both sides of the first dot.
            const std::size_t dot = args.size() < 3 ? 0 : args[1].find('.');
            if (dot == 0 || dot == std::string_view::npos || dot + 1 == args[1].size()) throw usage();
            command.text = args[0];
            command.field = args[1];
            // The second word is a view into rest, so the pointer difference is the offset just
            // past it. For "Cam Lens.fov 60" that is 4 + 8 = 12, and the trimmed remainder is
            // "60". Searching for the word instead could hit the same text inside the path.
            command.value = trim(rest.substr(args[1].data() + args[1].size() - rest.data()));
            return;
        }
    }
}

// The line must be trimmed and not empty: args[0] is read without a check, and its length is used
// as the offset where the arguments begin.
InputScript::Command parseLine(std::string_view line, int number) {
    const auto args = words(line);
    for (const Grammar& grammar : kGrammar) {
        if (grammar.word != args[0]) continue;
        InputScript::Command command{grammar.kind, number, {}, {}, {}, {}};
        readArguments(grammar, trim(line.substr(args[0].size())), command);
        return command;
    }
    throw LineError{"unknown command " + quotedExcerpt(args[0])};
}

// A script of exactly kMaxBytes passes. Both load and parse call this, load with the size on disk
// and parse with the text it was given.
void refuseOverLong(const std::string& file, std::uintmax_t bytes) {
    if (bytes > InputScript::kMaxBytes)
        throw InputScriptError(file + ": is " + std::to_string(bytes) +
                               " bytes; an input script holds at most " +
                               std::to_string(InputScript::kMaxBytes) + " (1 MiB)");
}

}  // namespace

InputScript InputScript::parse(std::string_view source, std::string file) {
    refuseOverLong(file, source.size());
    InputScript script;
    // Set before any line is read, because where() needs the file name for the first error.
    script.file_ = std::move(file);
    int number = 0;
    std::size_t start = 0;
    // Moving start one past the end lets a last line without a newline be read and then stops the
    // loop. Empty source makes one pass over an empty line and gives a script with no commands.
    while (start <= source.size()) {
        const std::size_t end = std::min(source.find('\n', start), source.size());
        std::string_view line = source.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so messages match the line numbers
        // an editor shows.
        ++number;
        // The comment is cut before trimming, so blanks in front of "#" go too. Without a "#" the
        // search gives npos and substr keeps the whole line.
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        try {
            script.commands_.push_back(parseLine(line, number));
        } catch (const LineError& error) {
            throw InputScriptError(script.where(number, error.reason));
        }
    }
    return script;
}

// A directory opens like a file and reads as empty, which would play a script of nothing for ever.
InputScript InputScript::load(const std::filesystem::path& path) {
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    if (type == std::filesystem::file_type::directory)
        throw InputScriptError(path.string() + ": is a directory, not an input script");
    // Pipes and devices are turned away before the open, as reading one could block or never end.
    if (!error && type != std::filesystem::file_type::regular)
        throw InputScriptError(path.string() + ": is not a regular file, not an input script");
    // Refused before reading, so an over-long file never fills the memory.
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    // A failed size query is not reported here: the open below decides whether the file can be
    // read, and parse checks the length of the text again.
    if (!error) refuseOverLong(path.string(), bytes);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // Tests the input stream and not text, because inserting an empty buffer sets the fail bit on
    // text; an empty file therefore loads as an empty script.
    if (!in || in.bad()) throw InputScriptError(path.string() + ": cannot read the input script");
    return parse(text.str(), path.string());
}

std::string InputScript::where(int line, const std::string& reason) const {
    return file_ + ":" + std::to_string(line) + ": " + reason;
}

}  // namespace engine
