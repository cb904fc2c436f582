/*
 * Runs the game binary as a child process in a window and judges it by what it leaves behind: an
 * exit code, screenshots and a profile database. The private display has to be ready before the
 * child starts, or the test is skipped. The profile is opened here after the child has been waited
 * for, so the balances read are those of a finished run.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/prefs/SqlitePrefStore.h"
#include "support/PrivateDisplay.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Blocks until the child ends. A failed spawn and a child killed by a signal both give -1, so a
// crash can't pass for exit code 0.
int runWindowed(std::vector<std::string> args) {
    args.insert(args.begin(), SNIPER_GAME_BINARY);
    std::vector<char*> raw;
    // The pointers refer into the strings of args, so args must not grow or change once this loop
    // has begun.
    for (std::string& arg : args) raw.push_back(arg.data());
    raw.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, raw[0], nullptr, nullptr, raw.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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

}  // namespace
