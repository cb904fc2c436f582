// Kills the game binary while it writes its profile and checks every profile it leaves behind.
// Usage: sniper_killtest [--kills N] [--economy-kills N] [--seed N] [--jobs N] [--game PATH] [--shim PATH]
//                        [--scripts DIR] [--assets DIR] [--work DIR]
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "KillCampaign.h"

namespace fs = std::filesystem;

namespace {

// A type of its own lets main() tell a bad command line, exit code 2, from a campaign that could
// not run, exit code 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// stoll stops at the first character that is not part of the number, so the count of characters
// used is compared with the text's length: "12x" uses 2 of 3 and is rejected. Text that does not
// start with a number, or is too large for long long, throws a logic_error, which resets that
// count. Negative values are rejected too.
long long number(const std::string& option, const std::string& text) {
    size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::logic_error&) {
        used = 0;
    }
    if (used != text.size() || value < 0)
        throw UsageError(option + " wants a whole number, not \"" + text + "\"");
    return value;
}

fs::path freshWorkDir() {
    std::string pattern = (fs::temp_directory_path() / "sniper-killtest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and pattern
    // then holds the real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
    return pattern;
}

KillCampaign::Settings parse(const std::vector<std::string>& args) {
    KillCampaign::Settings settings;
    // Defaults supplied as macros by the build; an option given on the command line replaces them.
    settings.game = KILLTEST_GAME;
    settings.shim = KILLTEST_SHIM;
    settings.scripts = KILLTEST_SCRIPTS;
    settings.assets = KILLTEST_ASSETS;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Every option takes a value, so a last argument standing alone is an error whether or not
        // its name is known.
        if (i + 1 >= args.size()) throw UsageError("unknown option or missing value: " + option);
        const std::string& value = args[++i];
        if (option == "--kills") {
            settings.randomKills = static_cast<int>(number(option, value));
        } else if (option == "--economy-kills") {
            settings.economyKills = static_cast<int>(number(option, value));
        } else if (option == "--seed") {
            settings.seed = static_cast<unsigned long long>(number(option, value));
        } else if (option == "--jobs") {
            // At least one worker is needed, or no trial would run and the results would stay at
            // their defaults.
            settings.jobs = std::max(1, static_cast<int>(number(option, value)));
        } else if (option == "--game") {
            // Made absolute at once, so the path no longer depends on the working directory.
            settings.game = fs::absolute(value);
        } else if (option == "--shim") {
            settings.shim = fs::absolute(value);
        } else if (option == "--assets") {
            settings.assets = fs::absolute(value);
        } else if (option == "--scripts") {
            settings.scripts = fs::absolute(value);
        } else if (option == "--work") {
            settings.work = fs::absolute(value);
        } else {
            throw UsageError("unknown option: " + option);
        }
    }
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        KillCampaign::Settings settings = parse(std::vector<std::string>(argv + 1, argv + argc));
        // An empty work path means that --work was not given. Only a directory made here is
        // removed after a pass; one the caller named is left in place.
        const bool ownWork = settings.work.empty();
        if (ownWork) settings.work = freshWorkDir();
        std::cout << "kill test of " << settings.game.string() << ", seed " << settings.seed << ", "
                  << settings.randomKills << " random kills of level plays and " << settings.economyKills
                  << " of economy plays, in " << settings.work.string() << '\n';
        const KillFigures figures = KillCampaign(settings).run(std::cout);
        figures.print(std::cout);
        if (figures.failed()) {
            // Holds every problem, including those beyond the limit of the printed list.
            const fs::path list = settings.work / "problems.txt";
            std::ofstream out(list);
            for (const std::string& problem : figures.problems()) out << problem << '\n';
            std::cout << "FAILED; the trials that went wrong are kept in " << settings.work.string()
                      << ", all problems listed in " << list.string() << '\n';
            return 1;
        }
        if (ownWork) fs::remove_all(settings.work);
        std::cout << "passed\n";
        // UsageError derives from std::runtime_error, so its handler below has to come before the
        // one for std::exception.
        return 0;
    } catch (const UsageError& error) {
        std::cerr << "sniper_killtest: " << error.what() << '\n';
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "sniper_killtest: " << error.what() << '\n';
        return 1;
    }
}
