#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/prefs/SqlitePrefStore.h"
#include "support/PrivateDisplay.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The game's standard error goes to `errors` when given; -1 when it cannot be started.
pid_t startGame(std::vector<std::string> args, const fs::path& errors = {}) {
    args.insert(args.begin(), SNIPER_GAME_BINARY);
    std::vector<char*> raw;
    for (std::string& arg : args) raw.push_back(arg.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

int exitCode(pid_t pid) {
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runWindowed(std::vector<std::string> args) { return exitCode(startGame(std::move(args))); }

// Distinct colours in a coarse sample of the picture; a blank frame has one or two.
std::size_t colours(const fs::path& png) {
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 3);
    if (!pixels) return 0;
    std::set<int> seen;
    for (int y = 0; y < height; y += 8)
        for (int x = 0; x < width; x += 8) {
            const unsigned char* p = pixels + 3 * (y * width + x);
            // Four bits are kept per channel so that slight shading doesn't count as a new colour:
            // (255, 128, 0) packs to 0xF80, and so does (250, 130, 5).
            seen.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    stbi_image_free(pixels);
    return seen.size();
}

// The lines of a file that start with `prefix`.
std::vector<std::string> linesStarting(const fs::path& file, const std::string& prefix) {
    std::ifstream in(file);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) found.push_back(line);
    return found;
}

// Both on a display of their own: a window of a test beside them would take the
// focus and with it the mouse.
TEST(DesktopSmoke, RooftopLevelIsWonInAWindowAndTheFramesAreDrawn) {
    testsupport::PrivateDisplay display;
    if (!display.ready()) GTEST_SKIP() << "Xvfb is not installed";
    testsupport::TempDir dir;
    const fs::path profile = dir.path() / "profile.db";
    const std::string script = std::string(SNIPER_TEST_ASSETS) + "/../tests/e2e/rooftop_win.input";
    const int code = runWindowed({"--scene", "Kill 2 Gangster On RoofTop", "--profile", profile.string(),
                                  "--input", script, "--window", "960x540", "--screenshot",
                                  (dir.path() / "playing.png").string() + "@0.8", "--screenshot",
                                  (dir.path() / "complete.png").string() + "@6.2"});
    ASSERT_EQ(code, 0);
    // An unreadable or absent picture counts as 0 colours, so this check also fails when the
    // screenshot wasn't written.
    EXPECT_GT(colours(dir.path() / "playing.png"), 20u);
    EXPECT_GT(colours(dir.path() / "complete.png"), 8u);
    engine::SqlitePrefStore store(profile.string());
    EXPECT_EQ(store.getInt("money"), 110);
    EXPECT_EQ(store.getInt("gold"), 10);
}

TEST(DesktopSmoke, ThePlayerBotWinsEachLevelInAWindowThroughTheWindowsInput) {
    testsupport::PrivateDisplay display;
    if (!display.ready()) GTEST_SKIP() << "Xvfb is not installed";
    for (const char* scene : {"Kill 2 Gangster On RoofTop", "Save Woman Before Get Killed"}) {
        // A fresh directory per scene starts the balance anew, so the gold of the first win can't
        // satisfy the check of the second.
        testsupport::TempDir dir;
        const fs::path profile = dir.path() / "profile.db";
        const int code = runWindowed({"--scene", scene, "--profile", profile.string(), "--bot", "--seed", "3",
                                      "--window", "960x540", "--quit-after", "25"});
        ASSERT_EQ(code, 0) << scene;
        engine::SqlitePrefStore store(profile.string());
        EXPECT_EQ(store.getInt("gold"), 10) << scene << ": only a win pays gold";
        EXPECT_GT(store.getInt("money"), 0) << scene;
    }
}

// The runs play side by side for as long as a pick takes on a busy machine, so one that logs no pick
// never began one.
TEST(DesktopSmoke, OnlyAFirstStartWithAWindowPicksTheQualityAndStoresIt) {
    testsupport::PrivateDisplay display;
    if (!display.ready()) GTEST_SKIP() << "Xvfb is not installed";
    testsupport::TempDir dir;
    const char* const key = "GraphicsQuality";
    struct Run {
        const char* what;
        std::vector<std::string> options;
        std::optional<int> stored;
        bool picks;
    } runs[] = {
        {"a fresh profile", {}, std::nullopt, true},
        {"--quality", {"--quality", "low"}, std::nullopt, false},
        {"headless", {"--headless"}, std::nullopt, false},
        {"a stored quality", {}, 1, false},
    };
    std::vector<pid_t> started;
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        const fs::path profile = dir.path() / ("profile" + std::to_string(i) + ".db");
        if (runs[i].stored) engine::SqlitePrefStore(profile.string()).setInt(key, *runs[i].stored);
        std::vector<std::string> args = {"--scene",      "Kill 2 Gangster On RoofTop",
                                         "--profile",    profile.string(),
                                         "--window",     "960x540",
                                         "--quit-after", "16"};
        args.insert(args.end(), runs[i].options.begin(), runs[i].options.end());
        started.push_back(startGame(args, dir.path() / ("errors" + std::to_string(i) + ".txt")));
    }
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        const Run& run = runs[i];
        SCOPED_TRACE(run.what);
        ASSERT_EQ(exitCode(started[i]), 0);
        const auto logged = linesStarting(dir.path() / ("errors" + std::to_string(i) + ".txt"), "Graphics:");
        engine::SqlitePrefStore store((dir.path() / ("profile" + std::to_string(i) + ".db")).string());
        if (!run.picks) {
            EXPECT_EQ(logged, std::vector<std::string>{});
            EXPECT_EQ(store.hasKey(key), run.stored.has_value());
            if (run.stored) {
                EXPECT_EQ(store.getInt(key), *run.stored);
            }
            continue;
        }
        ASSERT_EQ(logged.size(), 1u);
        const int stored = store.getInt(key, -1);
        const char* const names[] = {"low", "medium", "high"};
        ASSERT_GE(stored, 0);
        ASSERT_LE(stored, 2);
        EXPECT_TRUE(
            logged[0].starts_with(std::string("Graphics: quality ") + names[stored] + " picked, frames "))
            << logged[0];
    }
}

}  // namespace
