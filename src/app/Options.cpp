/*
 * Turns the command line into an Options value, or throws OptionError at the first thing it
 * refuses. Options::parse walks the arguments once from left to right, and valueOf moves its index
 * past each value it takes. Small parsers then turn the text into numbers, sizes and choices,
 * checking the whole text and its range before anything is stored. Rules that join several options
 * wait until the walk is over, because options may come in any order. Refusals quote the offending
 * text through quotedExcerpt in most messages.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>
#include <string_view>

#include "app/QuotedExcerpt.h"

namespace {

// A day of the unscaled clock: far beyond any run, small enough to count in frames.
constexpr double kMaxSeconds = 86400.0;
// The --window message spells these limits out as text, so change both together.
constexpr int kMinWidth = 160, kMinHeight = 120, kMaxSide = 16384;
// Repeats kMaxSeconds in words for the messages; the two must agree.
const char* const kSecondsForm = "from 0 to 86400, in digits with an optional fraction such as 2.5";

// An option given with an empty value is not the option left out, and a value
// that is the next option means the value was forgotten.
const std::string& valueOf(const std::vector<std::string>& args, std::size_t& i) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) throw OptionError(option + " needs a value");
    // Advancing the caller's index makes the loop in parse step over the value. The reference to
    // the option was bound before the move, so the messages below still name the option.
    const std::string& value = args[++i];
    if (value.empty()) throw OptionError(option + " needs a value, not an empty one");
    // Only two dashes mark a forgotten value. A single dash passes, so "-5" after --seed is
    // refused later by the number parser, while a file name such as "-x" is accepted.
    if (value.starts_with("--"))
        throw OptionError(option + " needs a value, not the option " + quotedExcerpt(value));
    return value;
}

// Digits only: no sign, space, exponent or base prefix.
std::optional<std::uint32_t> whole(std::string_view text) {
    std::uint32_t value = 0;
    // Parsing stops at the first character that doesn't fit, so "12a" gives 12 with no error and
    // only the end pointer shows the leftover. A number too large for 32 bits, such as 4294967296,
    // comes back as an error instead.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits with an optional fraction, which also keeps out inf, nan and hex floats.
std::optional<double> seconds(std::string_view text) {
    // Both sides of the first point must be non-empty digits: "2.5" passes, while ".5", "5." and
    // "1.2.3" are refused.
    const std::size_t point = text.find('.');
    const bool plain = point == std::string_view::npos
                           ? digits(text)
                           : digits(text.substr(0, point)) && digits(text.substr(point + 1));
    double value = 0.0;
    // Once the text is known to be plain, the number parser uses all of it, so no end check is
    // needed here. The limit itself is allowed: 86400 passes and 86400.5 does not.
    if (!plain || std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc() ||
        value > kMaxSeconds)
        return std::nullopt;
    return value;
}

// The last tick a run may start at leaves it a day of unscaled time before the count would overflow.
constexpr std::uint64_t kMaxClock = UINT64_MAX - 864'000'000'000ull;

std::uint64_t parseClock(const std::string& text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The day held back in kMaxClock is 86400 seconds of 10,000,000 ticks each, which makes
    // 864,000,000,000.
    if (!digits(text) || error != std::errc() || end != text.data() + text.size() || value > kMaxClock)
        throw OptionError("--clock wants ticks in digits from 0 to " + std::to_string(kMaxClock) + ", not " +
                          quotedExcerpt(text));
    return value;
}

std::uint32_t parseSeed(const std::string& text) {
    const auto value = whole(text);
    if (!value)
        throw OptionError("--seed wants a whole number from 0 to 4294967295, not " + quotedExcerpt(text));
    return *value;
}

double parseQuitAfter(const std::string& text) {
    const auto value = seconds(text);
    if (!value)
        throw OptionError("--quit-after wants a number of seconds " + std::string(kSecondsForm) + ", not " +
                          quotedExcerpt(text));
    return *value;
}

void parseWindow(const std::string& text, Options& options) {
    // Splits at the first x, so "1280x720x2" leaves "720x2" as the height, which whole refuses.
    // Without an x the height stays empty and the text is refused too.
    const std::size_t x = text.find('x');
    const auto width = whole(std::string_view(text).substr(0, x));
    const auto height = x == std::string::npos ? std::nullopt : whole(std::string_view(text).substr(x + 1));
    if (!width || !height || *width < kMinWidth || *height < kMinHeight || *width > kMaxSide ||
        *height > kMaxSide)
        throw OptionError("--window wants WIDTHxHEIGHT from 160x120 to 16384x16384, such as 1280x720, not " +
                          quotedExcerpt(text));
    // Set only after both sides have passed, so windowGiven never goes with a refused size.
    options.windowGiven = true;
    options.windowWidth = static_cast<int>(*width);
    options.windowHeight = static_cast<int>(*height);
}

std::pair<std::string, double> parseScreenshot(const std::string& text) {
    const std::size_t at = text.rfind('@');
    const auto second =
        at == std::string::npos ? std::nullopt : seconds(std::string_view(text).substr(at + 1));
    // An @ in first place would mean an empty file name. With no @ at all, second is empty, so the
    // substr below is never reached without a separator.
    if (at == 0 || !second)
        throw OptionError("--screenshot wants FILE@SECONDS with SECONDS " + std::string(kSecondsForm) +
                          ", not " + quotedExcerpt(text));
    return {text.substr(0, at), *second};
}

std::string secondsText(double value) {
    std::ostringstream text;
    // Default stream formatting drops trailing zeros, so 2.5 reads "2.5" in the message where
    // std::to_string would give "2.500000".
    text << value;
    return text.str();
}

// A screenshot the run can never take is refused now rather than dropped at the end.
void checkScreenshots(const Options& options) {
    if (options.screenshots.empty()) return;
    if (options.headless)
        throw OptionError("--screenshot needs a window; it cannot be taken with --headless");
    // With no set end to the run, no second can be too late.
    if (!options.quitAfter) return;
    // A screenshot due exactly at the quitting second is accepted; only a later one is refused.
    for (const auto& [file, second] : options.screenshots)
        if (second > *options.quitAfter)
            throw OptionError("--screenshot " + file + "@" + secondsText(second) +
                              " is due after --quit-after " + secondsText(*options.quitAfter) +
                              " ends the run");
}

engine::GraphicsQuality parseQuality(const std::string& text) {
    // The match is exact, so "High" is refused like any unknown word.
    if (text == "low") return engine::GraphicsQuality::Low;
    if (text == "medium") return engine::GraphicsQuality::Medium;
    if (text == "high") return engine::GraphicsQuality::High;
    throw OptionError("--quality wants low, medium or high, not " + quotedExcerpt(text));
}

// A second value for these would silently win over the first.
void noRepeat(std::set<std::string>& given, const std::string& option) {
    static const std::set<std::string> kSingle{"--assets", "--profile",    "--scene",   "--window", "--input",
                                               "--seed",   "--quit-after", "--quality", "--clock"};
    // insert reports false when the option is already in the set, so "--seed 1 --seed 2" is
    // refused at the second --seed. Options outside kSingle pass freely: --screenshot adds to a
    // list, and repeating a plain switch changes nothing.
    if (kSingle.contains(option) && !given.insert(option).second)
        throw OptionError(option + " is given twice");
}

}  // namespace

// Each turn of the loop starts on an option, never on a value, because valueOf has already stepped
// over it. --help does not end the walk, so a mistake after it is still refused.
Options Options::parse(const std::vector<std::string>& args) {
    Options options;
    std::set<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Comes before the value is read, so a repeated option is reported as such even when its
        // second value is missing or malformed.
        noRepeat(given, arg);
        if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--check")
            options.check = true;
        else if (arg == "--headless")
            options.headless = true;
        else if (arg == "--assets")
            options.assets = valueOf(args, i);
        else if (arg == "--profile")
            options.profile = valueOf(args, i);
        else if (arg == "--scene")
            options.scene = valueOf(args, i);
        else if (arg == "--window")
            parseWindow(valueOf(args, i), options);
        else if (arg == "--fullscreen")
            options.fullscreen = true;
        else if (arg == "--quality")
            options.quality = parseQuality(valueOf(args, i));
        else if (arg == "--screenshot")
            options.screenshots.push_back(parseScreenshot(valueOf(args, i)));
        else if (arg == "--input")
            options.input = valueOf(args, i);
        else if (arg == "--bot")
            options.bot = true;
        else if (arg == "--seed")
            options.seed = parseSeed(valueOf(args, i));
        else if (arg == "--clock")
            options.clock = parseClock(valueOf(args, i));
        else if (arg == "--quit-after")
            options.quitAfter = parseQuitAfter(valueOf(args, i));
        else if (arg == "--timings")
            options.timings = true;
        else
            throw OptionError("unknown option " + quotedExcerpt(arg) + " (try --help)");
    }
    // Has to follow the loop: --headless or --quit-after may stand after the --screenshot they
    // conflict with.
    checkScreenshots(options);
    return options;
}

// The text repeats the default window size from Options and the limit in kMaxSeconds by hand, so a
// change to either must be made here as well. A new option needs its line here and its branch in
// parse, plus an entry in kSingle if it may be given only once.
std::string Options::usage() {
    return "Usage: sniper [options]\n"
           "  --help               show this text\n"
           "  --check              validate every asset file and exit\n"
           "  --headless           run without a window or sound device\n"
           "  --window WxH         window size in pixels for this run (default: the settings', else "
           "1280x720)\n"
           "  --fullscreen         start in fullscreen (F11 toggles; default: the settings')\n"
           "  --quality LEVEL      graphics quality for this run: low, medium or high (default: the "
           "profile's,\n"
           "                       which the first start with a window picks from its frames)\n"
           "  --screenshot FILE@S  save a PNG of the window at S seconds of the unscaled clock (repeatable;\n"
           "                       needs a window, and S no later than --quit-after)\n"
           "  --assets DIR         asset directory (default: the one built with the game)\n"
           "  --profile PATH       profile database (default: $XDG_DATA_HOME/sniper-scope/profile.db)\n"
           "  --scene NAME         open this scene by itself instead of the first one\n"
           "  --input FILE         play a script of input commands (wait, click, key, aim, fire, ...)\n"
           "  --bot                let the player bot play the level with mouse input at human limits\n"
           "  --seed N             seed the random generator\n"
           "  --clock TICKS        start the local clock at TICKS (100 ns steps since the start of year 1,\n"
           "                       local time); it runs on with the unscaled clock (default: the system's)\n"
           "  --quit-after SECONDS quit after this many seconds of the unscaled clock\n"
           "  --timings            say on standard error how long each scene load took, when the first\n"
           "                       frame ran and how fast the level played up to its result screen\n"
           "Seconds are digits with an optional fraction, from 0 to 86400; an option given with an empty\n"
           "value is refused rather than read as left out.\n";
}
