#include "app/InputScript.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

enum class Shape { Bare, Rest, KeyName, KeySeconds, Numbers, Seconds, KeyValue, ButtonName };

struct Grammar {
    std::string_view word;
    InputScript::Kind kind;
    Shape shape;
    std::string_view usage;
    std::size_t numbers = 0;
};

using Kind = InputScript::Kind;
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
    Grammar{"type", Kind::Type, Shape::Rest, "type TEXT"},
    Grammar{"expect-pref", Kind::ExpectPref, Shape::KeyValue, "expect-pref KEY VALUE"},
    Grammar{"screenshot", Kind::Screenshot, Shape::Rest, "screenshot FILE"},
    Grammar{"quit", Kind::Quit, Shape::Bare, "quit"},
};

struct LineError {
    std::string reason;
};

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        found.push_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

float number(std::string_view word) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        throw LineError{"\"" + std::string(word) + "\" is not a number"};
    return value;
}

float seconds(std::string_view word) {
    const float value = number(word);
    if (value < 0.0f) throw LineError{"\"" + std::string(word) + "\" is a negative duration"};
    return value;
}

// Letters are upper-cased so "r" and "R" name the same key.
std::string keyName(std::string_view word) {
    if (word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(word[0]))));
    for (std::string_view known : {"Escape", "Space", "Return", "Fire1", "Fire2"})
        if (word == known) return std::string(word);
    // Key names with a space are written without it.
    if (word == "Alt" || word == "LeftAlt") return "Left Alt";
    if (word == "RightAlt") return "Right Alt";
    throw LineError{"unknown key \"" + std::string(word) + "\""};
}

void readArguments(const Grammar& grammar, std::string_view rest, InputScript::Command& command) {
    const auto args = words(rest);
    const auto usage = [&] { return LineError{"usage: " + std::string(grammar.usage)}; };
    switch (grammar.shape) {
        case Shape::Bare:
            if (!args.empty()) throw usage();
            return;
        case Shape::Rest:
            if (rest.empty()) throw usage();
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
            for (std::string_view arg : args) command.numbers.push_back(number(arg));
            if (grammar.kind == Kind::Drag) seconds(args.back());
            if (command.numbers.size() == 3 && command.numbers[0] != std::trunc(command.numbers[0]))
                throw LineError{"the finger must be a whole number"};
            return;
        case Shape::ButtonName:
            if (args.size() != 1) throw usage();
            if (args[0] != "left" && args[0] != "right" && args[0] != "middle") throw usage();
            command.text = args[0];
            return;
        case Shape::KeyValue: {
            if (args.size() < 2) throw usage();
            command.text = args[0];
            command.value = trim(rest.substr(args[0].size()));
            return;
        }
    }
}

InputScript::Command parseLine(std::string_view line, int number) {
    const auto args = words(line);
    for (const Grammar& grammar : kGrammar) {
        if (grammar.word != args[0]) continue;
        InputScript::Command command{grammar.kind, number, {}, {}, {}};
        readArguments(grammar, trim(line.substr(args[0].size())), command);
        return command;
    }
    throw LineError{"unknown command \"" + std::string(args[0]) + "\""};
}

}  // namespace

InputScript InputScript::parse(std::string_view source, std::string file) {
    InputScript script;
    script.file_ = std::move(file);
    int number = 0;
    std::size_t start = 0;
    while (start <= source.size()) {
        const std::size_t end = std::min(source.find('\n', start), source.size());
        std::string_view line = source.substr(start, end - start);
        start = end + 1;
        ++number;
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

InputScript InputScript::load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError(path.string() + ": cannot read the input script");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path.string());
}

std::string InputScript::where(int line, const std::string& reason) const {
    return file_ + ":" + std::to_string(line) + ": " + reason;
}

}  // namespace engine
