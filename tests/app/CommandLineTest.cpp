#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/prefs/SqlitePrefStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode;
    std::string output;
};

// Runs the game binary with an argument vector (no shell); stdout and stderr together.
GameRun runGame(const std::vector<std::string>& args) {
    std::vector<std::string> argv{SNIPER_GAME_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) return {-1, "pipe failed"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string output;
    std::array<char, 4096> buffer{};
    for (ssize_t n; (n = read(fds[0], buffer.data(), buffer.size())) > 0;) output.append(buffer.data(), n);
    close(fds[0]);
    if (spawned != 0) return {-1, "spawn failed"};
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class CommandLineTest : public ::testing::Test {
protected:
    std::string profile() const { return (dir / "profile.db").string(); }

    testsupport::TempDir scratch;
    const fs::path& dir = scratch.path();
};

TEST_F(CommandLineTest, RefusesBadOptionsAndUnknownScenes) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--frobnicate"}, 2, "unknown option \"--frobnicate\""},
        {{"--seed", "minus one"}, 2, "--seed wants a whole number"},
        {{"--quit-after", "-3"}, 2, "--quit-after wants a number of seconds"},
        {{"--scene"}, 2, "--scene needs a value"},
        {{"--headless", "--scene", "No Such Level", "--profile", ""}, 2, "No scene named \"No Such Level\""},
    };
    for (Case c : cases) {
        if (c.args.back().empty()) c.args.back() = profile();
        const GameRun run = runGame(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST_F(CommandLineTest, HelpListsTheOptions) {
    const GameRun run = runGame({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option :
         {"--check", "--headless", "--assets", "--profile", "--scene", "--seed", "--quit-after"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST_F(CommandLineTest, HeadlessRunPlaysTheLevelToATimeOutAndKeepsTheProfile) {
    const GameRun run = runGame({"--headless", "--profile", profile(), "--seed", "7", "--scene",
                                 "Kill 2 Gangster On RoofTop", "--quit-after", "70"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    engine::SqlitePrefStore store(profile());
    EXPECT_EQ(store.getInt("Gun", -1), 0) << "the level controller wrote the scene's gun";
    EXPECT_EQ(store.getInt("money", -1), 0) << "a timed-out level with no kill pays nothing";
    EXPECT_TRUE(store.hasKey("EarnMoney"));
}

TEST_F(CommandLineTest, InputScriptsPlayTheLevelsAndABrokenLineFailsTheRun) {
    const std::string scripts = std::string(SNIPER_TEST_ASSETS) + "/../tests/e2e/";
    for (const auto& [scene, script] : {std::pair{"Kill 2 Gangster On RoofTop", "rooftop_win.input"},
                                        std::pair{"Save Woman Before Get Killed", "street_loss.input"}}) {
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

TEST_F(CommandLineTest, DamagedProfileIsReportedAndLeftAsItWas) {
    {
        std::ofstream out(profile(), std::ios::binary);
        out << "this is not a database, it is a player's only save";
    }
    const auto before = fs::file_size(profile());
    const GameRun run = runGame({"--headless", "--profile", profile(), "--quit-after", "1"});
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
            object["components"][0]["fields"]["Levels"][1]["LevelObject"] = "Levels/Level9";
    std::ofstream(scene) << root.dump(1);

    const GameRun run = runGame({"--check", "--assets", assets.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("scenes/rooftop.json: GameController: LevelManager: Levels[1].LevelObject:"),
              std::string::npos)
        << run.output;
}

}  // namespace
