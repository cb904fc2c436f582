/*
 * Checks that a preference store survives its process being killed in the middle of writing. A
 * forked child writes numbered rounds of values and reports each finished write through a pipe;
 * the parent waits for a target count, kills the child with SIGKILL and reopens the same file.
 * Because keys are written in a fixed order, the rounds found in the file show exactly how far the
 * writer got, and that must be no less than it had reported. The parent then fills up the
 * interrupted round so that the next writer continues from an even state.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/prefs/SqlitePrefStore.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testsupport::TempDir;

constexpr int kKeys = 50;
constexpr int kWritesPerRound = 2 * kKeys;

std::string intKey(int i) { return "k" + std::to_string(i); }
std::string textKey(int i) { return "s" + std::to_string(i); }

// The filler letter changes from round to round, for example 64 times 'b' in round 1, so a text
// pieced together from two neighbouring rounds matches neither.
std::string roundText(int round) {
    return "round " + std::to_string(round) + " " + std::string(64, static_cast<char>('a' + round % 26));
}

std::optional<int> roundOfText(const std::string& text) {
    int round = 0;
    // Reads the number first, then rebuilds the whole text from it and compares, so a cut or mixed
    // value is rejected even when its number is readable.
    if (std::sscanf(text.c_str(), "round %d", &round) != 1 || text != roundText(round)) return std::nullopt;
    return round;
}

// Continues the round after the one in k0, reporting its count of committed writes after each.
[[noreturn]] void writeForever(const std::string& path, int progressFd) {
    try {
        SqlitePrefStore store(path);
        std::uint32_t writes = 0;
        // Resumes from k0, the first key written in a round. The count in the test needs an empty
        // file to start at round 1, so a missing k0 has to read as 0.
        for (int round = store.getInt(intKey(0)) + 1;; ++round) {
            for (int i = 0; i < kKeys; ++i) {
                store.setInt(intKey(i), round);
                // Sent only after the store call has returned, so the reported count never runs
                // ahead of finished writes. On failure _exit ends the child without running the
                // exit handlers it inherited from the test process.
                if (write(progressFd, &++writes, sizeof writes) != sizeof writes) _exit(3);
                store.setString(textKey(i), roundText(round));
                if (write(progressFd, &++writes, sizeof writes) != sizeof writes) _exit(3);
            }
        }
    } catch (...) {
        // An exception must not leave this function, or the child would carry on running the
        // parent's tests.
        _exit(2);
    }
}

struct Writer {
    pid_t pid;
    int progressFd;
};

Writer startWriter(const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(fds[0]);
        writeForever(path, fds[1]);
    }
    // With the parent's copy of the write end closed, a dead child makes read return 0. Kept open,
    // it would leave awaitWrites blocked for ever.
    close(fds[1]);
    return {pid, fds[0]};
}

// Returns the writer's acknowledged write count once it reaches the target, or 0 if it died first.
std::uint32_t awaitWrites(int progressFd, std::uint32_t target) {
    std::uint32_t writes = 0;
    while (writes < target) {
        // Counts arrive one by one, so the loop ends on the target itself while the child goes on
        // writing. The file may therefore hold more than was acknowledged, but not less.
        if (read(progressFd, &writes, sizeof writes) != sizeof writes) return 0;
    }
    return writes;
}

void kill9(const Writer& writer) {
    kill(writer.pid, SIGKILL);
    int status = 0;
    // Waits until the child is really gone before the file is opened again, and reaps it. The
    // status then proves that the signal ended it and not an exit of its own.
    waitpid(writer.pid, &status, 0);
    close(writer.progressFd);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended with status " << status;
}

// Rounds of all values in write order; a missing or malformed value reads as -1.
std::vector<int> roundsInWriteOrder(const SqlitePrefStore& store) {
    std::vector<int> rounds;
    for (int i = 0; i < kKeys; ++i) {
        rounds.push_back(store.getInt(intKey(i), -1));
        rounds.push_back(roundOfText(store.getString(textKey(i))).value_or(-1));
    }
    return rounds;
}

// Length of the leading run from the newest round, or nothing unless the values read
// newest..newest then newest-1..newest-1, the only states the write loop can leave.
std::optional<int> newestRunLength(const std::vector<int>& rounds) {
    // Needs at least one value. For example 7, 7, 7, 6, 6 gives 3, while 7, 6, 7 gives nothing.
    // When all values are equal there is no older part and the result is the full length.
    const int newest = rounds.front();
    const auto older = std::find_if(rounds.begin(), rounds.end(), [&](int round) { return round != newest; });
    if (!std::all_of(older, rounds.end(), [&](int round) { return round == newest - 1; })) {
        return std::nullopt;
    }
    return static_cast<int>(older - rounds.begin());
}

void completeRound(SqlitePrefStore& store, int round) {
    for (int i = 0; i < kKeys; ++i) {
        store.setInt(intKey(i), round);
        store.setString(textKey(i), roundText(round));
    }
}

TEST(PrefStoreCrashTest, KilledWriterLosesNoAcknowledgedWriteAndTearsNoValue) {
    TempDir dir;
    const std::string path = (dir.path() / "profile.db").string();
    int completedRound = 0;
    for (const std::uint32_t target : {150u, 333u, 1001u, 1550u, 2719u}) {
        SCOPED_TRACE("killed after " + std::to_string(target) + " writes");
        const Writer writer = startWriter(path);
        const std::uint32_t acknowledged = awaitWrites(writer.progressFd, target);
        kill9(writer);
        // Checked after kill9, so the child is reaped and its pipe closed even when this assertion
        // ends the test.
        ASSERT_GE(acknowledged, target) << "writer stopped on its own";
        // SQLite normally deletes its write-ahead log when the last connection closes cleanly, so
        // a log still present means that opening the store has to recover from it.
        ASSERT_TRUE(fs::exists(path + "-wal")) << "no log left behind, so no recovery was exercised";

        // Closed at the end of each pass, so no open SQLite connection is carried across the next
        // fork.
        SqlitePrefStore store(path);
        const std::vector<int> rounds = roundsInWriteOrder(store);
        const std::optional<int> newestRun = newestRunLength(rounds);
        ASSERT_TRUE(newestRun && rounds.front() > completedRound) << ::testing::PrintToString(rounds);
        // Full rounds since the last completed one, plus the part of the newest round that was
        // reached. With 0 completed, newest round 2 and a run of 50, this is 1 * 100 + 50 = 150
        // writes.
        const int committed = (rounds.front() - completedRound - 1) * kWritesPerRound + *newestRun;
        EXPECT_GE(committed, static_cast<int>(acknowledged));
        completedRound = rounds.front();
        // The next writer starts a fresh round, so the old one is finished here.
        completeRound(store, completedRound);
    }
}

}  // namespace
}  // namespace engine
