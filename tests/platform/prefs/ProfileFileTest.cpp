/*
 * Checks SqlitePrefStore against real files in a temporary folder: what lies on disk and what
 * reads back after a new profile, a creation cut short, a killed writer, a location that refuses
 * writes and several processes starting at once. Helpers first put the folder into the wanted
 * state, some by forking a child that ends without closing its store; the tests then open a store
 * and compare values, file names or whole file contents. Where a store is destroyed matters
 * throughout, since SQLite merges and removes the -wal and -shm files when the last connection
 * closes.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/prefs/PrefFileCheck.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "support/AsOtherUser.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = PrefStoreError::Kind;

class ProfileFileTest : public ::testing::Test {
protected:
    // Directory iteration has no fixed order, so the names are sorted to compare equal to a
    // literal list.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay declared before `path`, whose initialiser calls dir.path(); members are
    // initialised in declaration order.
    testsupport::TempDir dir;
    fs::path path = dir.path() / "profile.db";
};

TEST_F(ProfileFileTest, ANewProfileAppearsWholeUnderItsNameWithNothingBeside) {
    // The store is a temporary, closed at the end of this statement. Kept in a named variable it
    // would still be open at the next check, and its log files would be listed too.
    SqlitePrefStore(path).setInt("gold", 3);
    EXPECT_EQ(entries(), std::vector<std::string>{"profile.db"});
    EXPECT_EQ(SqlitePrefStore(path).getInt("gold"), 3);
}

// Each set of leftovers stands for a creation stopped at a different moment. The 4096 bytes of 'x'
// are no database, so the store can only succeed by discarding them and starting over.
TEST_F(ProfileFileTest, ACreationCutShortIsRedoneFromScratch) {
    const std::vector<std::vector<std::string>> leftovers = {
        {"profile.db.new"},
        {"profile.db.new", "profile.db.new-journal"},
        {"profile.db.new", "profile.db.new-wal", "profile.db.new-shm"},
    };
    for (const auto& files : leftovers) {
        SCOPED_TRACE(files.back());
        // Takes away the profile of the previous round, so that the store has to create one again.
        // Its log files went when that round's store closed.
        fs::remove(path);
        for (const std::string& file : files) dir.write(file, std::string(4096, 'x'));
        SqlitePrefStore store(path);
        store.setInt("gold", 1);
        // The store is still open here, which is why its -shm and -wal files belong in the list;
        // no name with ".new" may remain.
        EXPECT_EQ(entries(), (std::vector<std::string>{"profile.db", "profile.db-shm", "profile.db-wal"}));
    }
}

// What a game killed in the middle of a change leaves of a profile kept with a rollback
// journal: pages of the unfinished change already in the file, the journal to undo them beside it.
void leaveHotJournal(const fs::path& path, const fs::path& copy) {
    // The first INSERT commits gold = 1 by itself, before BEGIN; the change to 2 and the bulk rows
    // stay uncommitted. A cache of two pages cannot hold them, so SQLite writes changed pages into
    // the file before any commit, after saving the old ones in the journal. Copying both files at
    // that moment gives the state of a killed process without killing one.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const char* setup =
        "PRAGMA journal_mode=DELETE; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
        "WITHOUT "
        "ROWID; INSERT INTO prefs VALUES ('gold', 1); PRAGMA cache_size=2; BEGIN; UPDATE prefs SET value = "
        "2;";
    ASSERT_EQ(sqlite3_exec(db, setup, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // 200 rows of 2000 characters are about 400,000 bytes, far beyond the small cache. The fill
    // letter cycles with i, so row 27 is all 'b'.
    for (int i = 0; i < 200; ++i) {
        const std::string insert = "INSERT INTO prefs VALUES ('bulk" + std::to_string(i) + "', '" +
                                   std::string(2000, 'a' + i % 26) + "')";
        ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    fs::copy_file(path, copy);
    // SQLite finds a journal by the database's name plus "-journal", so the copy's journal has to
    // be renamed along with it.
    fs::copy_file(path.string() + "-journal", copy.string() + "-journal");
    // Comes after the copying: a rollback restores the live file and ends its journal, leaving
    // nothing unfinished to copy.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST_F(ProfileFileTest, AChangeInterruptedByAKillIsUndoneInsteadOfRefused) {
    const fs::path copy = dir.path() / "killed.db";
    leaveHotJournal(dir.path() / "live.db", copy);
    // An ASSERT inside the helper ends only the helper, so its result is checked here as well;
    // file_size throws if the journal was not copied at all.
    ASSERT_GT(fs::file_size(copy.string() + "-journal"), 0u);

    SqlitePrefStore store(copy);
    // 1 is the committed value. Reading 2, or finding a bulk row, would mean pages of the
    // unfinished change were taken as valid.
    EXPECT_EQ(store.getInt("gold"), 1);
    EXPECT_FALSE(store.hasKey("bulk0"));
    EXPECT_FALSE(fs::exists(copy.string() + "-journal"));
}

// A file that cannot be opened yields an empty string, not an error, so callers need read
// permission for the comparison to mean anything.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file of the folder with its bytes, so a write or a new file beside the profile shows.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename()] = bytesOf(entry.path());
    return files;
}

// What a game killed after its writes leaves: the values in the log, none merged into the file.
void leaveUnmergedLog(const fs::path& profile) {
    // The child leaves through _exit while its store is still in scope, so no destructor closes
    // the database and the log stays unmerged. _exit also keeps the child from running the test
    // program's own exit handlers. The parent waits, so the files are final when this returns.
    const pid_t child = fork();
    if (child == 0) {
        SqlitePrefStore store(profile);
        store.setInt("gold", 7);
        store.setString("name", "kept");
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

// Both branches store the same two values, which openFrom expects back. Without `logged` the store
// closes normally on return and its log is merged into the file.
void writeProfile(const fs::path& profile, bool logged) {
    if (logged) return leaveUnmergedLog(profile);
    SqlitePrefStore store(profile);
    store.setInt("gold", 7);
    store.setString("name", "kept");
}

// Exit codes of the location check.
enum LocationOutcome { kAsExpected = 0, kOpened = 1, kOtherRefusal = 2, kCopyWrong = 3 };

// Reports by return code, for use inside asOtherUser. The refusal must have the expected kind and
// name both the path and the reason. For a read-only profile the values are then read through
// readOnlyCopy(), so 7 and "kept" must come back even when they are still in the log.
int openFrom(const fs::path& path, Kind kind, const std::string& reason) {
    try {
        SqlitePrefStore store(path);
        return kOpened;
    } catch (const PrefStoreError& error) {
        const std::string message = error.what();
        if (error.kind() != kind || message.find(path) == std::string::npos ||
            message.find(reason) == std::string::npos)
            return kOtherRefusal;
    }
    if (kind != Kind::ReadOnly) return kAsExpected;
    const MemoryPrefStore copy(PrefFileCheck(path, {}).readOnlyCopy());
    return copy.getInt("gold") == 7 && copy.getString("name") == "kept" ? kAsExpected : kCopyWrong;
}

// A read-only profile is called so and still read whole, with what its log holds; one that cannot
// be reached or read at all is called that instead, and nothing beside any of them changes.
TEST_F(ProfileFileTest, EachProfileLocationTheGameCannotWriteGetsItsTrueReason) {
    using P = fs::perms;
    // The bits for others are set along with the owner's because the profile is opened as another
    // user. A folder with read and execute can be entered but takes no new files; one with read
    // and write but no execute cannot be entered, so nothing in it can be opened.
    const P readOnly = P::owner_read | P::group_read | P::others_read;
    const P readOnlyFolder = P::owner_read | P::owner_exec | P::others_read | P::others_exec;
    const P unenterable = P::owner_read | P::owner_write | P::others_read | P::others_write;
    struct Case {
        const char* name;
        P file;
        P folder;
        bool logged;
        Kind kind;
        const char* reason;
    };
    const Case cases[] = {
        {"read-only file", readOnly, P::all, false, Kind::ReadOnly, "is read-only"},
        {"read-only folder", P::all, readOnlyFolder, false, Kind::ReadOnly, "its directory is read-only"},
        {"read-only file with a log", readOnly, P::all, true, Kind::ReadOnly, "is read-only"},
        {"read-only folder with a log", P::all, readOnlyFolder, true, Kind::ReadOnly,
         "its directory is read-only"},
        {"folder without execute", P::all, unenterable, false, Kind::Failed, "its folder cannot be entered"},
        {"file without read", P::owner_write | P::others_write, P::all, false, Kind::Failed,
         "cannot be read"},
    };
    const fs::path folder = dir.path() / "profiles";
    const fs::path profile = folder / "profile.db";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the other user pass through the outer folder; otherwise each case would fail there
        // and not at the permission it sets.
        fs::permissions(dir.path(), P::all);
        fs::remove_all(folder);
        writeProfile(profile, c.logged);
        // Confirms the setup: a log with content exactly in the logged cases. Otherwise a "with a
        // log" case could pass without one.
        ASSERT_EQ(fs::exists(profile.string() + "-wal") && fs::file_size(profile.string() + "-wal") > 0,
                  c.logged);
        const auto before = snapshot(folder);
        // The file comes before the folder, and the folder first when undoing it, because changing
        // a file's mode needs a folder that can be entered.
        fs::permissions(profile, c.file);
        fs::permissions(folder, c.folder);

        EXPECT_EQ(testsupport::asOtherUser([&] { return openFrom(profile, c.kind, c.reason); }), kAsExpected);
        fs::permissions(folder, P::all);
        fs::permissions(profile, P::owner_read | P::owner_write);
        // Compared only after the permissions are back, since an unreadable file would count as
        // empty.
        EXPECT_EQ(snapshot(folder), before);
    }
}

// Games started at once, each in its own process: one makes the profile, the others wait for it
// instead of removing it half made ("cannot sync: No such file or directory").
TEST_F(ProfileFileTest, GamesStartingAtOnceOnOneNewProfileAllPlayOnIt) {
    constexpr int kGames = 6;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path profile = dir.path() / std::to_string(round) / "profile.db";
        // The pipe is a starting gate. Nothing is ever written to it; each child blocks in read
        // until the last write end closes, then gets 0 for end of file, and all go on together.
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> games;
        for (int game = 0; game < kGames; ++game) {
            const pid_t pid = fork();
            if (pid == 0) {
                // A child that kept its own write end open would wait for itself forever.
                close(gate[1]);
                char go = 0;
                if (read(gate[0], &go, 1) < 0) _exit(3);
                try {
                    SqlitePrefStore(profile).setInt("game" + std::to_string(game), 1);
                } catch (const PrefStoreError& error) {
                    std::fprintf(stderr, "game %d: %s\n", game, error.what());
                    _exit(1);
                }
                _exit(0);
            }
            games.push_back(pid);
        }
        close(gate[0]);
        // Opens the gate: this is the last write end once the children have closed theirs.
        close(gate[1]);
        for (const pid_t pid : games) {
            // -1 does not count as a normal exit, so a failing waitpid cannot pass for success.
            int status = -1;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        SqlitePrefStore store(profile);
        for (int game = 0; game < kGames; ++game)
            EXPECT_EQ(store.getInt("game" + std::to_string(game)), 1) << game;
    }
}

}  // namespace
}  // namespace engine
