/*
 * Checks how a profile file is created, recovered and refused on disk. Creation must leave no
 * temporary files and must get past the remains of an earlier attempt, and a half-made change must
 * be undone from its journal. A profile that cannot be written must be reported as read-only while
 * its values stay readable through a copy. The tests prepare the directory by hand, open a store
 * and then look at both the values and the files.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
        // Directory order is unspecified, so the names are sorted before being compared with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDir dir;
    fs::path path = dir.path() / "profile.db";
};

TEST_F(ProfileFileTest, ANewProfileAppearsWholeUnderItsNameWithNothingBeside) {
    SqlitePrefStore(path).setInt("gold", 3);
    // The store has closed by now, and closing the last connection removes the write-ahead files,
    // so a single name remains.
    EXPECT_EQ(entries(), std::vector<std::string>{"profile.db"});
    EXPECT_EQ(SqlitePrefStore(path).getInt("gold"), 3);
}

TEST_F(ProfileFileTest, ACreationCutShortIsRedoneFromScratch) {
    const std::vector<std::vector<std::string>> leftovers = {
        {"profile.db.new"},
        {"profile.db.new", "profile.db.new-journal"},
        {"profile.db.new", "profile.db.new-wal", "profile.db.new-shm"},
    };
    for (const auto& files : leftovers) {
        SCOPED_TRACE(files.back());
        // Without a profile in place the store has to create one again in each round. The previous
        // round's store closed at the end of its loop body.
        fs::remove(path);
        // The filler is no valid database, so a store that picked up the leftover instead of
        // starting over would fail.
        for (const std::string& file : files) dir.write(file, std::string(4096, 'x'));
        SqlitePrefStore store(path);
        store.setInt("gold", 1);
        // The store is still open, so its log and shared-memory files belong here; the .new files
        // do not. The extra parentheses keep the macro from splitting the list at its commas.
        EXPECT_EQ(entries(), (std::vector<std::string>{"profile.db", "profile.db-shm", "profile.db-wal"}));
    }
}

// What a game killed in the middle of a change leaves of a profile kept with a rollback
// journal: pages of the unfinished change already in the file, the journal to undo them beside it.
void leaveHotJournal(const fs::path& path, const fs::path& copy) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A cache of two pages forces SQLite to write changed pages to the file before the commit,
    // which is what gives the journal something to undo.
    const char* setup =
        "PRAGMA journal_mode=DELETE; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT "
        "ROWID; INSERT INTO prefs VALUES ('gold', 1); PRAGMA cache_size=2; BEGIN; UPDATE prefs SET value = 2;";
    ASSERT_EQ(sqlite3_exec(db, setup, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    for (int i = 0; i < 200; ++i) {
        const std::string insert = "INSERT INTO prefs VALUES ('bulk" + std::to_string(i) + "', '" +
                                   std::string(2000, 'a' + i % 26) + "')";
        ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Both files are copied while the transaction is open. The rollback below then repairs the
    // live file and leaves the copies in their interrupted state.
    fs::copy_file(path, copy);
    // SQLite finds a journal by name, so the copy's journal must be called after the copy.
    fs::copy_file(path.string() + "-journal", copy.string() + "-journal");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST_F(ProfileFileTest, AChangeInterruptedByAKillIsUndoneInsteadOfRefused) {
    const fs::path copy = dir.path() / "killed.db";
    leaveHotJournal(dir.path() / "live.db", copy);
    ASSERT_GT(fs::file_size(copy.string() + "-journal"), 0u);

    SqlitePrefStore store(copy);
    // The unfinished change had set "gold" to 2, so 1 shows that the journal was played back.
    EXPECT_EQ(store.getInt("gold"), 1);
    EXPECT_FALSE(store.hasKey("bulk0"));
    EXPECT_FALSE(fs::exists(copy.string() + "-journal"));
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Exit codes of the read-only check.
enum ReadOnlyOutcome { kRefusedAsReadOnly = 0, kOpened = 1, kOtherRefusal = 2, kCopyWrong = 3 };

int openReadOnly(const fs::path& path) {
    try {
        SqlitePrefStore store(path);
        return kOpened;
    } catch (const PrefStoreError& error) {
        if (error.kind() != Kind::ReadOnly || std::string(error.what()).find(path) == std::string::npos)
            return kOtherRefusal;
    }
    // Reached once the opening was refused for the right reason and with the path named. It reads
    // the same file into a memory store, and both an integer and a string must come through.
    const MemoryPrefStore copy(PrefFileCheck(path, {}).readOnlyCopy());
    return copy.getInt("gold") == 7 && copy.getString("name") == "kept" ? kRefusedAsReadOnly : kCopyWrong;
}

TEST_F(ProfileFileTest, AReadOnlyProfileIsNamedAsSuchAndCanStillBeRead) {
    struct Case {
        const char* name;
        fs::perms file;
        fs::perms folder;
    };
    using P = fs::perms;
    // Either obstacle alone must count as read-only: a write-protected file in an open folder, or
    // a writable file in a folder where SQLite cannot create its log files.
    const Case cases[] = {
        {"read-only file", P::owner_read | P::group_read | P::others_read, P::all},
        {"read-only folder", P::all, P::owner_read | P::owner_exec | P::others_read | P::others_exec},
    };
    const fs::path folder = dir.path() / "profiles";
    const fs::path profile = folder / "profile.db";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets another user pass through the parent directory; otherwise the opening could fail
        // for a reason the case is not about.
        fs::permissions(dir.path(), P::all);
        fs::remove_all(folder);
        {
            SqlitePrefStore store(profile);
            store.setInt("gold", 7);
            store.setString("name", "kept");
        }
        fs::permissions(profile, c.file);
        fs::permissions(folder, c.folder);
        const std::string before = bytesOf(profile);

        // Permission bits do not hold back root, so opening the profile directly in a run as root
        // would not be refused.
        EXPECT_EQ(testsupport::asOtherUser([&] { return openReadOnly(profile); }), kRefusedAsReadOnly);
        EXPECT_EQ(bytesOf(profile), before);
        EXPECT_FALSE(fs::exists(profile.string() + "-shm")) << "nothing new appears beside it";
        // Gives back write access to the folder, which is needed to delete its contents in the
        // next round.
        fs::permissions(folder, P::all);
    }
}

}  // namespace
}  // namespace engine
