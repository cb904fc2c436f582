#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "platform/prefs/SqlitePrefStore.h"
#include "support/GameRun.h"
#include "support/PrivateDisplay.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::GameRun;
using testsupport::runGame;

std::size_t occurrences(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    // Moves on by one character, so overlapping matches count too: "aa" is found twice in "aaa".
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

// googletest builds a new fixture for each test, so each gets its own scratch directory and
// profile path.
class CommandLineTest : public ::testing::Test {
protected:
    std::string profile() const { return (dir / "profile.db").string(); }

    // Must stay before dir: members are initialized in this order, and dir refers into scratch.
    testsupport::TempDir scratch;
    const fs::path& dir = scratch.path();
};

TEST_F(CommandLineTest, RefusesBadOptionsScriptsAndUnknownScenesOnceWithTheirExitCode) {
    const fs::path file = dir / "plain.txt";
    std::ofstream(file) << "not a directory";
    fs::create_directory(dir / "empty");
    const auto script = [this](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    // Sparse, so the test writes nothing like its size; a script that long was once read whole.
    const std::string oversized = script("recorded.input", "wait 1\n");
    fs::resize_file(oversized, 140 * 1024 * 1024);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Runs that should end at once are given a short time limit, so a run that hangs fails here.
    const std::vector<Case> cases = {
        {{"--frobnicate"}, 2, "unknown option \"--frobnicate\""},
        {{"--seed", "minus one"}, 2, "--seed wants a whole number"},
        {{"--seed", "0x10"}, 2, "--seed wants a whole number from 0 to 4294967295, not \"0x10\""},
        {{"--seed", "4294967296"}, 2, "--seed wants a whole number from 0 to 4294967295"},
        {{"--seed", "+7"}, 2, "--seed wants a whole number from 0 to 4294967295"},
        {{"--clock", "-1"}, 2, "--clock wants ticks in digits from 0 to 18446743209709551615, not \"-1\""},
        {{"--clock", "6.3e17"}, 2, "--clock wants ticks in digits"},
        {{"--clock", "18446744073709551615"}, 2, "--clock wants ticks in digits"},
        {{"--clock", "18446744073709551616"}, 2, "--clock wants ticks in digits"},
        {{"--clock", "1", "--clock", "2"}, 2, "--clock is given twice"},
        {{"--quit-after", "-3"}, 2, "--quit-after wants a number of seconds"},
        {{"--quit-after", "0x1"}, 2, "--quit-after wants a number of seconds from 0 to 86400"},
        {{"--quit-after", "1e3"}, 2, "--quit-after wants a number of seconds from 0 to 86400"},
        {{"--quit-after", "nan"}, 2, "--quit-after wants a number of seconds from 0 to 86400"},
        {{"--quit-after", " 5"}, 2, "--quit-after wants a number of seconds from 0 to 86400"},
        {{"--quit-after", "86400.5"}, 2, "--quit-after wants a number of seconds from 0 to 86400"},
        {{"--window", "1280x720x2"}, 2, "--window wants WIDTHxHEIGHT from 160x120 to 16384x16384"},
        {{"--window", "100x100"}, 2, "--window wants WIDTHxHEIGHT from 160x120 to 16384x16384"},
        {{"--scene"}, 2, "--scene needs a value"},
        {{"--headless", "--profile", ""}, 2, "--profile needs a value, not an empty one"},
        {{"--headless", "--scene", ""}, 2, "--scene needs a value, not an empty one"},
        {{"--headless", "--assets", ""}, 2, "--assets needs a value, not an empty one"},
        {{"--headless", "--input", ""}, 2, "--input needs a value, not an empty one"},
        {{"--profile", "--headless"}, 2, "--profile needs a value, not the option \"--headless\""},
        {{"--seed", "1", "--seed", "2"}, 2, "--seed is given twice"},
        {{"--headless", "--screenshot", "a.png@1"}, 2, "--screenshot needs a window"},
        {{"--screenshot", "a.png@5", "--quit-after", "1"},
         2,
         "--screenshot a.png@5 is due after --quit-after 1"},
        {{"--screenshot", "a.png@0x1"}, 2, "--screenshot wants FILE@SECONDS with SECONDS from 0 to 86400"},
        {{"--headless", "--assets", "/nonexistent"}, 2, "asset directory /nonexistent (--assets) is missing"},
        {{"--check", "--assets", file.string()},
         2,
         "asset directory " + file.string() + " (--assets) is not a directory"},
        {{"--headless", "--assets", (dir / "empty").string()},
         2,
         "asset directory " + (dir / "empty").string() + " (--assets) holds no build.json"},
        {{"--headless", "--profile", profile(), "--input", dir.string()},
         2,
         dir.string() + ": is a directory, not an input script"},
        {{"--headless", "--profile", profile(), "--input", script("long.input", "wait 3e38\n")},
         2,
         "long.input:1: \"3e38\" is not a duration from 0 to 3600 seconds"},
        {{"--headless", "--profile", profile(), "--input",
          script("shot.input", "wait 1\nscreenshot a.png\n")},
         2,
         "shot.input:2: screenshot needs a window; it cannot be taken with --headless"},
        {{"--headless", "--profile", profile(), "--input",
          script("click.input", "wait 0.1\nclick Nowhere\n")},
         1,
         "click.input:2: no active object at \"Nowhere\""},
        {{"--headless", "--profile", profile()}, 2, "--headless needs --input or --quit-after"},
        {{"--headless", "--profile", profile(), "--input", oversized},
         2,
         oversized + ": is 146800640 bytes; an input script holds at most 1048576 (1 MiB)"},
        {{"--headless", "--scene", "No Such Level", "--profile", profile(), "--quit-after", "1"},
         2,
         "No scene named \"No Such Level\""},
    };
    for (const Case& c : cases) {
        const GameRun run = runGame(c.args, std::chrono::seconds(30));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message << "\n" << run.output;
        EXPECT_EQ(occurrences(run.output, c.message), 1u) << run.output;
    }
}

TEST_F(CommandLineTest, ScreenshotsThatAreNotTakenFailTheWindowedRunWithTheirReasonOnce) {
    // Screenshots are refused without a window, so this run needs a display of its own.
    testsupport::PrivateDisplay display;
    if (!display.ready()) GTEST_SKIP() << "Xvfb is not installed";
    // Three paths for three reasons: the first has no parent directory, the second becomes a
    // directory itself, and the third is due long after the run has ended.
    const std::string missing = (dir / "missing" / "a.png").string(), taken = (dir / "taken.png").string(),
                      late = (dir / "late.png").string();
    fs::create_directory(taken);
    const fs::path script = dir / "shots.input";
    // The script takes its shot at about 0.2 s and quits at about 0.5 s, so the one due at 0.1 s
    // comes up in time and the one at 30 s cannot.
    std::ofstream(script) << "wait 0.2\nscreenshot " << taken << "\nwait 0.3\nquit\n";
    const GameRun run = runGame({"--profile", profile(), "--window", "320x240", "--input", script.string(),
                                 "--screenshot", missing + "@0.1", "--screenshot", late + "@30"});
    // The script itself reaches its quit; the failed screenshots are what turns the result into 1.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    for (const std::string& message : {"cannot write screenshot " + missing + ": No such file or directory",
                                       "cannot write screenshot " + taken + ": Is a directory",
                                       "screenshot " + late + " at 30 s was not taken: the game ended at"})
        EXPECT_EQ(occurrences(run.output, message), 1u) << message << "\n" << run.output;
}

TEST_F(CommandLineTest, HelpListsTheOptions) {
    const GameRun run = runGame({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option :
         {"--check", "--headless", "--assets", "--profile", "--scene", "--seed", "--quit-after", "--timings"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST_F(CommandLineTest, HeadlessRunPlaysTheLevelToATimeOutAndKeepsTheProfile) {
    const GameRun run = runGame({"--headless", "--profile", profile(), "--seed", "7", "--scene",
                                 "Kill 2 Gangster On RoofTop", "--quit-after", "70"});
    // Asserted, because the profile checks below mean nothing after a failed run.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Opened after the game has exited, so it reads what really reached the disk.
    engine::SqlitePrefStore store(profile());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store.getInt("Gun", -1), 0) << "the level controller wrote the scene's gun";
    EXPECT_EQ(store.getInt("money", -1), 0) << "a timed-out level with no kill pays nothing";
    // Only the key's presence is checked here, not its amount.
    EXPECT_TRUE(store.hasKey("EarnMoney"));
}

TEST_F(CommandLineTest, TimingsTellTheFirstFrameAndThePlayedSpanUpToTheResultScreen) {
    const std::vector<std::string> botRun = {"--headless", "--bot",    "--seed",
                                             "1",          "--scene",  "Kill 2 Gangster On RoofTop",
                                             "--timings",  "--profile"};
    std::vector<std::string> won = botRun;
    won.insert(won.end(), {profile(), "--quit-after", "30"});
    const GameRun run = runGame(won);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::smatch first, result;
    ASSERT_TRUE(std::regex_search(run.output, first,
                                  std::regex(R"(timing: first frame ([0-9.]+) s\n)"
                                             R"(timing: first frame at unix time [0-9]+\.[0-9]{6} s\n)")))
        << run.output;
    EXPECT_GT(std::stod(first[1]), 0.0);
    ASSERT_TRUE(std::regex_search(
        run.output, result,
        std::regex(
            R"(timing: result screen after ([0-9.]+) game s played in [0-9.]+ ms, [0-9]+x real time\n)")))
        << run.output;
    EXPECT_GT(std::stod(result[1]), 1.0) << "the bot needs time to find and shoot both";
    EXPECT_LT(std::stod(result[1]), 30.0);

    std::vector<std::string> cut = botRun;
    cut.insert(cut.end(), {(dir / "cut.db").string(), "--quit-after", "1"});
    const GameRun early = runGame(cut);
    ASSERT_EQ(early.exitCode, 0) << early.output;
    EXPECT_NE(early.output.find("timing: first frame "), std::string::npos) << early.output;
    EXPECT_NE(early.output.find("timing: no result screen\n"), std::string::npos) << early.output;
}

TEST_F(CommandLineTest, InputScriptsPlayTheLevelsAndABrokenLineFailsTheRun) {
    const std::string scripts = std::string(SNIPER_TEST_ASSETS) + "/../tests/e2e/";
    // Each level is paired with the script that plays it, one to a win and one to a loss; both
    // outcomes are a successful run.
    for (const auto& [scene, script] : {std::pair{"Kill 2 Gangster On RoofTop", "rooftop_win.input"},
                                        std::pair{"Save Woman Before Get Killed", "street_loss.input"}}) {
        // A profile per script keeps the first level's results out of the second run.
        const GameRun run = runGame({"--headless", "--profile", (dir / script).string() + ".db", "--scene",
                                     scene, "--input", scripts + script});
        EXPECT_EQ(run.exitCode, 0) << scene << "\n" << run.output;
    }

    const fs::path broken = dir / "broken.input";
    std::ofstream(broken) << "wait 0.1\nclick Canvas/NoSuchButton\nquit\n";
    const GameRun run = runGame({"--headless", "--profile", profile(), "--input", broken.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(broken.string() + ":2:"), std::string::npos) << run.output;
}

TEST_F(CommandLineTest, AHeadlessRunEndsWhenItsScriptIsDone) {
    const std::vector<std::pair<std::string, std::string>> scripts = {
        {"empty", ""},
        {"comments", "# nothing to play\n\n"},
        {"tap", "wait 0.2\nkey Escape\n"},
        {"hold", "hold Fire2 0.5\n"},
    };
    for (const auto& [name, text] : scripts) {
        const fs::path script = dir / (name + ".input");
        std::ofstream(script) << text;
        const GameRun run = runGame({"--headless", "--profile", profile(), "--input", script.string()},
                                    std::chrono::seconds(30));
        EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.output;
    }
}

// One of two games started at once on a new profile used to exit with "cannot sync: No such file or
// directory" (the other had removed its half-made file), and then, ending together, with "cannot
// flush ...: database is locked" (the other's closing checkpoint held the file).
TEST_F(CommandLineTest, TwoGamesStartedAtOnceOnOneNewProfileBothPlay) {
    for (int round = 0; round < 4; ++round) {
        const std::string path = (dir / std::to_string(round) / "profile.db").string();
        const std::vector<std::string> args = {"--headless", "--profile", path, "--quit-after", "0.1"};
        GameRun second;
        std::thread other([&] { second = runGame(args, std::chrono::seconds(60)); });
        const GameRun first = runGame(args, std::chrono::seconds(60));
        other.join();
        EXPECT_EQ(first.exitCode, 0) << first.output;
        EXPECT_EQ(second.exitCode, 0) << second.output;
    }
}

TEST_F(CommandLineTest, DamagedProfileIsReportedAndLeftAsItWas) {
    {
        // The inner block closes the stream, so all bytes are in the file before its size is
        // taken.
        std::ofstream out(profile(), std::ios::binary);
        out << "this is not a database, it is a player's only save";
    }
    const auto before = fs::file_size(profile());
    const GameRun run = runGame({"--headless", "--profile", profile(), "--quit-after", "1"});
    // Any failing code will do; what counts is that the output names the profile and the file
    // keeps its size.
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find(profile()), std::string::npos) << run.output;
    EXPECT_EQ(fs::file_size(profile()), before);
}

TEST_F(CommandLineTest, CheckPassesShippedAssetsAndNamesTheBrokenField) {
    EXPECT_EQ(runGame({"--check"}).exitCode, 0);

    const fs::path assets = dir / "assets";
    fs::copy(SNIPER_TEST_ASSETS, assets, fs::copy_options::recursive);
    const fs::path scene = assets / "scenes" / "rooftop.json";
    nlohmann::json root = nlohmann::json::parse(std::ifstream(scene));
    for (auto& object : root["objects"])
        if (object["name"] == "GameController")
            object["set"]["."]["LevelManager"]["Levels"][1]["LevelObject"] = "Levels/Level9";
    std::ofstream(scene) << root.dump(1);

    const GameRun run = runGame({"--check", "--assets", assets.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(
        run.output.find(
            "scenes/rooftop.json: GameController (LevelController): .: LevelManager: Levels[1].LevelObject:"),
        std::string::npos)
        << run.output;
}

TEST_F(CommandLineTest, CheckRefusesALevelWhoseSceneIsMissingFromTheBuildOrder) {
    const fs::path assets = dir / "assets";
    fs::copy(SNIPER_TEST_ASSETS, assets, fs::copy_options::recursive);
    const fs::path build = assets / "build.json";
    nlohmann::json order = nlohmann::json::parse(std::ifstream(build));
    auto& scenes = order["scenes"];
    scenes.erase(
        std::remove_if(scenes.begin(), scenes.end(),
                       [](const nlohmann::json& s) { return s["name"] == "Save Woman Before Get Killed"; }),
        scenes.end());
    std::ofstream(build) << order.dump(1);

    const GameRun run = runGame({"--check", "--assets", assets.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(
                  "scenes/levelselect.json: LevelSelect: LevelSelect: episods[0].levels[2].LevelSceneName: "
                  "no scene 'Save Woman Before Get Killed' in the build order"),
              std::string::npos)
        << run.output;
}

TEST_F(CommandLineTest, CheckRefusesABindingArgumentTheOperationDoesNotTake) {
    const fs::path assets = dir / "menu-assets";
    fs::create_directories(assets / "scenes");
    fs::copy(fs::path(SNIPER_TEST_ASSETS) / "audio", assets / "audio", fs::copy_options::recursive);
    std::ofstream(assets / "build.json") << R"({"scenes": [{"name": "Menu", "file": "scenes/menu.json"}]})";
    std::ofstream(assets / "scenes" / "menu.json") << R"({"objects": [
      {"name": "Switch", "components": [{"type": "ObjectSwitch", "fields": {"target": "Switch"}}]},
      {"name": "Play", "components": [{"type": "Button", "fields": {"onClick": [
        {"object": "Switch", "component": "ObjectSwitch", "operation": "Show", "int": 2}]}}]}]})";
    const GameRun run = runGame({"--check", "--assets", assets.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(occurrences(run.output,
                          "scenes/menu.json: Play: Button: onClick[0].int: wrong argument: operation "
                          "'Show' of ObjectSwitch takes no argument, found 'int'"),
              1u)
        << run.output;
}

}  // namespace
