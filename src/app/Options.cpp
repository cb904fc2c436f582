#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace {

const std::string& valueOf(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw OptionError(args[i] + " needs a value");
    return args[++i];
}

std::uint32_t parseSeed(const std::string& text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw OptionError("--seed wants a whole number from 0 to 4294967295, not \"" + text + "\"");
    return value;
}

double parseSeconds(const std::string& text) {
    std::size_t used = 0;
    double value = -1.0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !std::isfinite(value) || value < 0.0)
        throw OptionError("--quit-after wants a number of seconds, not \"" + text + "\"");
    return value;
}

void parseWindow(const std::string& text, Options& options) {
    const std::size_t x = text.find('x');
    int width = 0;
    int height = 0;
    const bool ok = x != std::string::npos &&
                    std::from_chars(text.data(), text.data() + x, width).ptr == text.data() + x &&
                    std::from_chars(text.data() + x + 1, text.data() + text.size(), height).ptr ==
                        text.data() + text.size();
    if (!ok || width < 160 || height < 120 || width > 16384 || height > 16384)
        throw OptionError("--window wants WIDTHxHEIGHT such as 1280x720, not \"" + text + "\"");
    options.windowWidth = width;
    options.windowHeight = height;
}

std::pair<std::string, double> parseScreenshot(const std::string& text) {
    const std::size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0)
        throw OptionError("--screenshot wants FILE@SECONDS, not \"" + text + "\"");
    try {
        return {text.substr(0, at), parseSeconds(text.substr(at + 1))};
    } catch (const OptionError&) {
        throw OptionError("--screenshot wants FILE@SECONDS, not \"" + text + "\"");
    }
}

}  // namespace

Options Options::parse(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
        else if (arg == "--screenshot")
            options.screenshots.push_back(parseScreenshot(valueOf(args, i)));
        else if (arg == "--input")
            options.input = valueOf(args, i);
        else if (arg == "--bot")
            options.bot = true;
        else if (arg == "--seed")
            options.seed = parseSeed(valueOf(args, i));
        else if (arg == "--quit-after")
            options.quitAfter = parseSeconds(valueOf(args, i));
        else
            throw OptionError("unknown option \"" + arg + "\" (try --help)");
    }
    return options;
}

std::string Options::usage() {
    return "Usage: sniper [options]\n"
           "  --help               show this text\n"
           "  --check              validate every asset file and exit\n"
           "  --headless           run without a window or sound device\n"
           "  --window WxH         window size in pixels (default 1280x720)\n"
           "  --fullscreen         start in fullscreen (F11 toggles)\n"
           "  --screenshot FILE@S  save a PNG of the window at S seconds of the unscaled clock (repeatable)\n"
           "  --assets DIR         asset directory (default: the one built with the game)\n"
           "  --profile PATH       profile database (default: $XDG_DATA_HOME/sniper-scope/profile.db)\n"
           "  --scene NAME         open this scene by itself instead of the first one\n"
           "  --input FILE         play a script of input commands (wait, click, key, aim, fire, ...)\n"
           "  --bot                let the player bot play the level with mouse input at human limits\n"
           "  --seed N             seed the random generator\n"
           "  --quit-after SECONDS quit after this many seconds of the unscaled clock\n";
}
