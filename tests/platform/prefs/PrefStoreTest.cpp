/*
 * Tests the preference stores at two levels. The typed PrefStoreContract suite runs the same
 * expectations against each store in StoreKinds, while the later suites cover what only
 * SqlitePrefStore does: files that outlive the store, failed writes, damaged or foreign databases,
 * and the default location. Files are laid out in a TempDir, often with raw SQLite calls or edited
 * bytes, then opened through the store and compared afterwards. Some tests change state shared by
 * the whole process, namely SQLite's system calls, resource limits and environment variables, and
 * so restore it or work in a child process.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "support/PrefStoreKinds.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using teststores::StoreKinds;
using teststores::StoreName;

using testsupport::TempDir;

// A file that cannot be opened reads as an empty string, not as an error.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed by the end of this statement and the
    // file can be opened straight afterwards.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Raw access for setting up files the store did not write itself.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // The message belongs to the connection, so it is copied before the close. The check on rc
    // waits until after the close, because a failed ASSERT returns from the function and would
    // leave the database open.
    const std::string error = sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

// Returns the first column of the first row as text, or an empty string when the query gives no
// row.
std::string querySql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    std::string result;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

template <class Stores>
class PrefStoreContract : public ::testing::Test {
protected:
    Stores stores;
    // Must stay below stores: members are initialised in order of declaration and destroyed in
    // reverse, so the store is opened from a ready Stores object and closed before that object
    // goes.
    std::unique_ptr<PrefStore> opened = stores.open();
};

TYPED_TEST_SUITE(PrefStoreContract, StoreKinds, StoreName);

TYPED_TEST(PrefStoreContract, AbsentKeysReadAsFallback) {
    // The fixture is a template, so its members are only found through this->.
    PrefStore& store = *this->opened;
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(store.getInt("missing", -7), -7);
    EXPECT_EQ(store.getString("missing"), "");
    EXPECT_EQ(store.getString("missing", "default"), "default");
    EXPECT_FALSE(store.hasKey("missing"));
    // Deleting a key that was never set is allowed and must not bring it into being.
    store.deleteKey("missing");
    EXPECT_FALSE(store.hasKey("missing"));
}

TYPED_TEST(PrefStoreContract, ValuesRoundTripExactlyAndKeepTheirType) {
    // The extremes of int, an empty key and two keys differing only in case. If case were ignored,
    // "Case" would read back as 2 instead of 1.
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0},
        {"negative", -42},
        {"min", std::numeric_limits<int>::min()},
        {"max", std::numeric_limits<int>::max()},
        {"Case", 1},
        {"case", 2},
        {"", 3},
    };
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"plain", "hello"},
        {"unicode", "Привет, 世界 🎯"},
        {"digits", "123"},
        {"embedded-nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
        {"ключ", "value under a unicode key"},
    };
    PrefStore& store = *this->opened;
    // Everything is written before anything is read, so a key that overwrote another would show up
    // below.
    for (const auto& [key, value] : ints) store.setInt(key, value);
    for (const auto& [key, value] : strings) store.setString(key, value);

    for (const auto& [key, value] : ints) {
        EXPECT_TRUE(store.hasKey(key)) << key;
        EXPECT_EQ(store.getInt(key, 99), value) << key;
        EXPECT_EQ(store.getString(key, "not a string"), "not a string") << key;
    }
    for (const auto& [key, value] : strings) {
        EXPECT_TRUE(store.hasKey(key)) << key;
        EXPECT_EQ(store.getString(key, "fallback"), value) << key;
        // Text is never converted: even "digits", which holds "123", reads as the fallback when
        // asked for as an int.
        EXPECT_EQ(store.getInt(key, -1), -1) << key;
    }
}

TYPED_TEST(PrefStoreContract, SettingAKeyReplacesItsValueAndType) {
    PrefStore& store = *this->opened;
    store.setInt("k", 1);
    store.setInt("k", 2);
    EXPECT_EQ(store.getInt("k"), 2);

    // A key holds one value of one type. Writing text removes the integer, so getInt() falls back
    // instead of finding the old 2.
    store.setString("k", "text");
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getString("k"), "text");

    store.setString("k", "other");
    EXPECT_EQ(store.getString("k"), "other");

    store.setInt("k", 5);
    EXPECT_EQ(store.getString("k", "fallback"), "fallback");
    EXPECT_EQ(store.getInt("k"), 5);
    EXPECT_TRUE(store.hasKey("k"));
}

TYPED_TEST(PrefStoreContract, DeleteKeyRemovesOnlyThatKey) {
    PrefStore& store = *this->opened;
    store.setInt("number", 1);
    store.setString("text", "a");
    // A bystander that must survive both deletions.
    store.setInt("kept", 7);

    store.deleteKey("number");
    store.deleteKey("text");

    EXPECT_FALSE(store.hasKey("number"));
    EXPECT_FALSE(store.hasKey("text"));
    EXPECT_EQ(store.getInt("number", -1), -1);
    EXPECT_EQ(store.getString("text", "gone"), "gone");
    EXPECT_EQ(store.getInt("kept"), 7);
}

TYPED_TEST(PrefStoreContract, DeleteAllEmptiesTheStoreAndLeavesItUsable) {
    PrefStore& store = *this->opened;
    store.setInt("a", 1);
    store.setString("b", "x");

    store.deleteAll();

    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("b"));
    // The same key is written again to show that deleteAll() removes the values but not the
    // store's ability to hold them.
    store.setInt("a", 2);
    EXPECT_EQ(store.getInt("a"), 2);
}

class SqlitePrefStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    // Only a name at this point; the file appears when a test opens a store on it. Declared after
    // dir, which it is built from.
    fs::path path = dir.path() / "profile.db";
};

TEST_F(SqlitePrefStoreTest, ValuesSurviveReopening) {
    {
        // The inner scope closes the store, so the next block reads from the file and not from
        // anything the first object held in memory.
        SqlitePrefStore store(path);
        store.setInt("level", 12);
        store.setInt("gold", -3);
        store.setString("name", "Ёжик");
        store.setString("retyped", "was text");
        // The change of type has to survive as well: after reopening, the key must read as 4 and
        // no longer as text.
        store.setInt("retyped", 4);
        store.setInt("removed", 1);
        store.deleteKey("removed");
    }
    {
        SqlitePrefStore store(path);
        EXPECT_EQ(store.getInt("level"), 12);
        EXPECT_EQ(store.getInt("gold"), -3);
        EXPECT_EQ(store.getString("name"), "Ёжик");
        EXPECT_EQ(store.getInt("retyped"), 4);
        EXPECT_EQ(store.getString("retyped", "none"), "none");
        EXPECT_FALSE(store.hasKey("removed"));
        store.setInt("level", 13);
    }
    // The value written by the second session replaces the one from the first, seen by a third.
    EXPECT_EQ(SqlitePrefStore(path).getInt("level"), 13);
}

TEST_F(SqlitePrefStoreTest, CreatesMissingDirectoriesAndUsesWriteAheadLog) {
    const fs::path nested = dir.path() / "a" / "b" / "profile.db";
    // The temporary store is closed at the end of the statement, before the file is examined.
    SqlitePrefStore(nested).setInt("x", 1);
    ASSERT_TRUE(fs::is_regular_file(nested));
    // Write-ahead logging is recorded in the database file itself, so a separate connection sees
    // the mode the store chose.
    EXPECT_EQ(querySql(nested, "PRAGMA journal_mode"), "wal");
}

TEST_F(SqlitePrefStoreTest, FlushPutsEveryValueIntoTheMainFile) {
    SqlitePrefStore store(path);
    for (int i = 0; i < 20; ++i) store.setInt("k" + std::to_string(i), i);
    store.setString("name", "flushed");
    EXPECT_EQ(store.getInt("k3"), 3);

    store.flush();

    // The copy gets no write-ahead log, so it holds only what reached the main file.
    const fs::path copy = dir.path() / "copy.db";
    // The store is still open here. A close could move the log into the main file by itself and
    // hide a flush() that did nothing.
    fs::copy_file(path, copy);
    SqlitePrefStore copied(copy);
    EXPECT_EQ(copied.getInt("k19", -1), 19);
    EXPECT_EQ(copied.getString("name"), "flushed");
    // Flushing must leave the store usable for further reads.
    EXPECT_EQ(store.getInt("k19", -1), 19);
}

TEST_F(SqlitePrefStoreTest, ForeignValueTypesReadAsFallback) {
    // Opening a store creates the prefs table that the raw INSERT below needs.
    SqlitePrefStore(path).setInt("seed", 0);
    runSql(path,
           "INSERT INTO prefs VALUES ('wide', 1099511627776), ('real', 2.5), ('blob', x'00ff'), ('low', "
           "-2147483649)");

    SqlitePrefStore store(path);
    // 'wide' is 2 to the power of 40 and 'low' is one below the smallest 32-bit int, so neither
    // may be cut down to fit. No key types are passed to the store here, so it opens and each odd
    // row exists but reads as the fallback; the refusal cases further down do pass them.
    for (const char* key : {"wide", "real", "blob", "low"}) {
        EXPECT_TRUE(store.hasKey(key)) << key;
        EXPECT_EQ(store.getInt(key, 17), 17) << key;
        EXPECT_EQ(store.getString(key, "fallback"), "fallback") << key;
    }
}

// Exit codes of the child in the write-failure test.
enum WriteOutcome { kNamedError = 0, kNoError = 1, kUnnamedError = 2, kOtherError = 3 };

// Meant for a child process: the ignored signal and the lowered limit stay in force until the
// process ends. The result serves as its exit code.
WriteOutcome writeUntilFileLimit(const std::string& path) {
    try {
        SqlitePrefStore store(path);
        store.setInt("before", 1);
        // By default SIGXFSZ kills a process that writes past its file size limit. Ignored, the
        // write fails with an error instead, which the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 256 KiB for both the soft and the hard limit. The loop tries to store about 4 MB, so it
        // cannot finish within it.
        const rlimit limit{256 * 1024, 256 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        for (int i = 0; i < 1000; ++i) store.setString("bulk" + std::to_string(i), std::string(4096, 'z'));
        return kNoError;
    } catch (const PrefStoreError& error) {
        return std::string(error.what()).find(path) != std::string::npos ? kNamedError : kUnnamedError;
    } catch (...) {
        return kOtherError;
    }
}

TEST_F(SqlitePrefStoreTest, FailedWriteThrowsNamingTheFileAndKeepsEarlierValues) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit() skips destructors and exit handlers, so the child does not run the fixture's cleanup
    // or GoogleTest's own shutdown on state the parent is still using.
    if (child == 0) _exit(writeUntilFileLimit(path));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to read, and fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kNamedError);

    // Opened in the parent, which has no limit, to show that the file left by the failed write is
    // still sound.
    SqlitePrefStore store(path);
    EXPECT_EQ(store.getInt("before"), 1);
}

// Every write SQLite makes fails the way a full disk fails it, once the budget is spent.
class FullDisk {
public:
    // The budget is counted in bytes and starts afresh with each object. The replaced calls serve
    // every SQLite connection in the process, so only one FullDisk may exist at a time.
    explicit FullDisk(long budget) {
        budget_ = budget;
        // Which of these calls SQLite writes through depends on how it was built, so all three are
        // replaced.
        for (const char* call : {"write", "pwrite", "pwrite64"})
            vfs()->xSetSystemCall(vfs(), call, replacement(call));
    }
    // A null name tells SQLite to put back its default system calls.
    ~FullDisk() { vfs()->xSetSystemCall(vfs(), nullptr, nullptr); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    // A null name finds the default VFS, the one a store gets unless it asks for another.
    static sqlite3_vfs* vfs() { return sqlite3_vfs_find(nullptr); }
    static bool spend(size_t bytes) {
        // The size is taken off even when the write is refused, so the budget stays negative and
        // later writes fail too. With 4096 left, a 4096-byte write passes and leaves 0; one more
        // byte gives -1 and is refused.
        budget_ -= static_cast<long>(bytes);
        if (budget_ >= 0) return true;
        // SQLite looks at errno after a failed write, and ENOSPC is what makes it report a full
        // disk and not a general I/O error.
        errno = ENOSPC;
        return false;
    }
    static ssize_t write(int fd, const void* data, size_t size) {
        return spend(size) ? ::write(fd, data, size) : -1;
    }
    static ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
        return spend(size) ? ::pwrite(fd, data, size, at) : -1;
    }
    static ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
        return spend(size) ? ::pwrite64(fd, data, size, at) : -1;
    }
    static sqlite3_syscall_ptr replacement(const std::string& call) {
        // SQLite keeps its system calls as one generic function pointer type and casts each back
        // before calling it, so the signatures here must match the real calls exactly.
        if (call == "write") return reinterpret_cast<sqlite3_syscall_ptr>(&FullDisk::write);
        if (call == "pwrite") return reinterpret_cast<sqlite3_syscall_ptr>(&FullDisk::pwrite);
        return reinterpret_cast<sqlite3_syscall_ptr>(&FullDisk::pwrite64);
    }

    // Static because the replacements are plain functions with no object to reach.
    static inline long budget_ = 0;
};

TEST_F(SqlitePrefStoreTest, FullDiskIsNamedAndSaysWhatThisRunHadAlreadySaved) {
    // Opened while there is still space, so the failure comes from a later write and not from
    // creating the profile.
    SqlitePrefStore store(path);
    store.setInt("before", 1);
    try {
        // Lives inside the try block, so it is destroyed before the handler runs and the checks
        // below work with normal writes again.
        const FullDisk full(64 * 1024);
        for (int i = 0; i < 1000; ++i) store.setString("bulk" + std::to_string(i), std::string(4096, 'z'));
        ADD_FAILURE() << "wrote past a full disk";
    } catch (const PrefStoreError& error) {
        EXPECT_EQ(error.kind(), PrefStoreError::Kind::DiskFull) << error.what();
        // True because "before" was already stored by this same object when the disk filled up.
        EXPECT_TRUE(error.wroteThisRun());
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
    EXPECT_EQ(store.getInt("before"), 1);
    // A second connection reads the value from disk, so it does not merely survive in the open
    // store.
    EXPECT_EQ(SqlitePrefStore(path).getInt("before"), 1);
}

// However little space is left, a new profile is whole or absent and the failure says which; once
// space is back the next start accepts it or makes it. A close's checkpoint that failed unseen
// once left a profile that every later start refused as damaged.
TEST_F(SqlitePrefStoreTest, ANewProfileOnANearlyFullDiskIsWholeOrAbsentAndSaysWhich) {
    using Creation = PrefStoreError::Creation;
    const fs::path folder = dir.path() / "profiles";
    const fs::path profile = folder / "profile.db";
    std::map<Creation, int> failures;
    int whole = 0;
    // 97 runs, from no space at all to 48 KiB in steps of 512 bytes, so that the space runs out at
    // many different points of the creation.
    for (long budget = 0; budget <= 48 * 1024; budget += 512) {
        SCOPED_TRACE("bytes free: " + std::to_string(budget));
        // Each run starts without the folder, which is why Creation::Existing would be a wrong
        // answer below.
        fs::remove_all(folder);
        try {
            const FullDisk full(budget);
            // Creation, the first write and the close all happen in this one statement, under the
            // budget. Only a run in which none of them throws counts as whole.
            SqlitePrefStore(profile).setInt("gold", 1);
            ++whole;
        } catch (const PrefStoreError& error) {
            ++failures[error.creation()];
            EXPECT_NE(error.creation(), Creation::Existing) << error.what();
            // The file must exist exactly when the error says it was made empty; for the other
            // answer it must be gone.
            EXPECT_EQ(fs::exists(profile), error.creation() == Creation::MadeEmpty) << error.what();
        }
        // The FullDisk ended with the block above, so this is the next start with space available,
        // whatever the failed run left behind.
        try {
            SqlitePrefStore(profile).setInt("money", 2);
            EXPECT_EQ(SqlitePrefStore(profile).getInt("money"), 2);
        } catch (const PrefStoreError& error) {
            ADD_FAILURE() << "refused once space was back: " << error.what();
        }
    }
    // Guards the test itself: if the budgets no longer reached all three outcomes, the checks in
    // the loop would pass without testing much.
    EXPECT_GT(failures[Creation::NotMade], 0);
    EXPECT_GT(failures[Creation::MadeEmpty], 0);
    EXPECT_GT(whole, 0);
}

// SQLite opens a file whose header asks for a newer format to write as read-only, so one flipped
// bit was once reported as a read-only profile and played without saving.
TEST_F(SqlitePrefStoreTest, AFlippedHeaderBitIsHarmlessOrReportedAsDamage) {
    {
        SqlitePrefStore store(path);
        store.setInt("gold", 5);
    }
    // Read after the store has closed, so the bytes are those of a complete profile at rest.
    const std::string sound = readBytes(path);
    const fs::path flipped = dir.path() / "flipped.db";
    // The first 100 bytes are the SQLite database header; with 8 bits each this makes 800
    // variants.
    for (std::size_t byte = 0; byte < 100; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            // The empty suffix removes the database itself. The -wal and -shm files of the
            // previous variant must go too, or SQLite could apply them to the next one.
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(flipped.string() + suffix);
            std::string bytes = sound;
            bytes[byte] = static_cast<char>(bytes[byte] ^ (1 << bit));
            writeBytes(flipped, bytes);
            try {
                // Opening and writing without an error is accepted, since some bits do no harm. If
                // it does throw, it must name damage and leave the file byte for byte as it was.
                SqlitePrefStore(flipped).setInt("gold", 6);
            } catch (const PrefStoreError& error) {
                EXPECT_EQ(error.kind(), PrefStoreError::Kind::Damaged)
                    << "byte " << byte << " bit " << bit << ": " << error.what();
                EXPECT_EQ(readBytes(flipped), bytes) << "byte " << byte << " bit " << bit;
            }
        }
    }
}

// Every entry under the directory with a digest of its bytes, so any write, truncation or new file shows.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        // Directories have no bytes to digest, but are listed so that a newly made one shows as
        // well.
        if (!entry.is_regular_file()) {
            entries[name] = "directory";
            continue;
        }
        const std::string bytes = readBytes(entry.path());
        // std::hash is only sure to give equal results within one run of the program, which is
        // enough here because both snapshots are taken by the same test.
        entries[name] =
            std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return entries;
}

void makeLargeProfile(const fs::path& file) {
    SqlitePrefStore store(file);
    // 400 values of 300 characters make at least 120,000 bytes, enough to spread over many pages,
    // so cutting or scrambling the file hits stored data. The store closes on return, before a
    // caller edits the file.
    for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
}

struct DamagedFile {
    std::string name;
    // Lays out the bad file under the directory and returns the path to open.
    std::function<fs::path(const fs::path&)> make;
    // A fragment that the error message must contain.
    std::string reason;
    PrefStoreError::Kind kind = PrefStoreError::Kind::Damaged;
};

// Passed to the store to say which type a key must hold. The refusal cases on wrong value types
// depend on these names; other keys give no type.
std::optional<PrefValueType> testKeyTypes(const std::string& key) {
    if (key == "gold" || key == "money") return PrefValueType::Int;
    if (key == "LastSpinClick") return PrefValueType::String;
    return std::nullopt;
}

// A sound profile holding one more row or schema object, written behind the store's back.
std::function<fs::path(const fs::path&)> profileWith(const std::string& sql) {
    // The SQL is captured by value, because the returned function runs long after the argument has
    // gone.
    return [sql](const fs::path& root) {
        // Creates the real table and a 'money' row, which the case for a too large integer
        // updates. The temporary store is closed before the raw SQL runs.
        SqlitePrefStore(root / "profile.db").setInt("money", 5);
        runSql(root / "profile.db", sql);
        return root / "profile.db";
    };
}

// GoogleTest finds this by argument type and prints the case by name; without it, a failure would
// show the raw bytes of the struct.
void PrintTo(const DamagedFile& damaged, std::ostream* out) { *out << damaged.name; }

// Each case pairs a way to lay out a bad path with the reason expected. The first ones damage or
// replace the whole file, two are paths where no file can be opened, and the rest are sound
// profiles with one row or schema object too many or out of range.
std::vector<DamagedFile> damagedFiles() {
    return {
        {"GarbageBytes",
         [](const fs::path& root) {
             std::string bytes;
             while (bytes.size() < 8192) bytes += "this is not a database ";
             writeBytes(root / "profile.db", bytes);
             return root / "profile.db";
         },
         "not a database"},
        {"TruncatedDatabase",
         [](const fs::path& root) {
             makeLargeProfile(root / "profile.db");
             // The header at the start survives the cut, so the file still looks like a database
             // and only the integrity check can tell.
             fs::resize_file(root / "profile.db", fs::file_size(root / "profile.db") / 2);
             return root / "profile.db";
         },
         "integrity check"},
        {"ScrambledPage",
         [](const fs::path& root) {
             makeLargeProfile(root / "profile.db");
             std::string bytes = readBytes(root / "profile.db");
             // Overwrites bytes 4096 to 4295 with a fixed pattern. The first 4096 bytes, header
             // included, stay intact, so the file is still recognised as a database.
             for (size_t i = 4096; i < 4096 + 200; ++i) bytes[i] = static_cast<char>(i * 37);
             writeBytes(root / "profile.db", bytes);
             return root / "profile.db";
         },
         "integrity check"},
        {"ForeignTableShape",
         [](const fs::path& root) {
             runSql(root / "profile.db",
                    "CREATE TABLE prefs (id INTEGER PRIMARY KEY, payload BLOB); INSERT INTO prefs VALUES (1, "
                    "x'01')");
             return root / "profile.db";
         },
         "unexpected shape"},
        {"TypedValueColumn",
         [](const fs::path& root) {
             // The names are right but the value column has a declared type. SQLite would then
             // turn text such as '123' into an integer on insert, and a preference would not keep
             // its type.
             runSql(root / "profile.db", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER)");
             return root / "profile.db";
         },
         "unexpected shape"},
        {"UnrelatedDatabase",
         [](const fs::path& root) {
             runSql(root / "profile.db", "CREATE TABLE scores (name TEXT, points INTEGER)");
             return root / "profile.db";
         },
         "no preference table"},
        {"Directory",
         [](const fs::path& root) {
             // A directory is no damaged profile, so the kind expected is Failed and not the
             // default.
             fs::create_directory(root / "profile.db");
             return root / "profile.db";
         },
         "not a regular file", PrefStoreError::Kind::Failed},
        {"ParentIsAFile",
         [](const fs::path& root) {
             // A plain file stands where the parent directory would have to be, so the directory
             // cannot be created.
             writeBytes(root / "blocker", "plain file");
             return root / "blocker" / "profile.db";
         },
         "cannot create directory", PrefStoreError::Kind::CannotCreate},
        {"TextUnderAnIntegerKey", profileWith("INSERT INTO prefs VALUES ('gold', 'abc')"),
         "'gold' holds text where the game keeps an integer"},
        {"RealUnderAnIntegerKey", profileWith("INSERT INTO prefs VALUES ('gold', 1.5)"), "a real number"},
        {"BlobUnderAnIntegerKey", profileWith("INSERT INTO prefs VALUES ('gold', x'00ff')"), "a blob"},
        {"IntegerBeyond32Bits", profileWith("UPDATE prefs SET value = 99999999999 WHERE key = 'money'"),
         "'money' holds 99999999999, outside the 32-bit range"},
        {"IntegerUnderATextKey", profileWith("INSERT INTO prefs VALUES ('LastSpinClick', 7)"),
         "'LastSpinClick' holds an integer where the game keeps text"},
        {"ExtraTable", profileWith("CREATE TABLE extra (x)"), "holds a table 'extra' that is not the game's"},
        {"TriggerOnPrefs",
         profileWith("CREATE TRIGGER grab AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END"),
         "holds a trigger 'grab'"},
        {"View", profileWith("CREATE VIEW everything AS SELECT * FROM prefs"), "holds a view 'everything'"},
        {"Index", profileWith("CREATE INDEX byValue ON prefs (value)"), "holds an index 'byValue'"},
    };
}

class SqlitePrefStoreRefusal : public ::testing::TestWithParam<DamagedFile> {
protected:
    TempDir dir;
};

TEST_P(SqlitePrefStoreRefusal, ThrowsNamingFileAndReasonAndLeavesEverythingUntouched) {
    const fs::path target = GetParam().make(dir.path());
    // Taken after the bad file is laid out and before the store sees it, so a difference at the
    // end can only come from the attempt to open it.
    const auto before = snapshot(dir.path());

    try {
        SqlitePrefStore store(target, testKeyTypes);
        ADD_FAILURE() << "opened a file it should refuse";
    } catch (const PrefStoreError& error) {
        EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos) << error.what();
        EXPECT_EQ(error.kind(), GetParam().kind) << error.what();
        // The store refused before saving anything, so it must not claim otherwise.
        EXPECT_FALSE(error.wroteThisRun());
    }
    // Also catches side files such as a -wal or -shm left next to the database.
    EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlitePrefStoreRefusal, ::testing::ValuesIn(damagedFiles()),
                         [](const ::testing::TestParamInfo<DamagedFile>& tested) {
                             // GoogleTest takes this as part of the test name, so each case needs
                             // a unique name made of letters, digits or underscores.
                             return tested.param.name;
                         });

// Saves and restores the variables the default location depends on.
class DefaultPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            // getenv() returns a pointer into the environment, which later setenv() calls may
            // change, so the value is copied. An unset variable is kept as nullopt, apart from one
            // set to an empty string.
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) set(name.c_str(), value);
    }
    static void set(const char* name, const std::optional<std::string>& value) {
        // The 1 lets setenv() replace an existing value; nullopt removes the variable altogether.
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultPathTest, PrefersAbsoluteDataHomeThenFallsBackToHome) {
    struct Case {
        std::optional<std::string> dataHome;
        std::string expected;
    };
    // Only an absolute data home is used. Unset, empty and relative values all lead to the
    // directory under HOME.
    const std::vector<Case> cases = {
        {"/data", "/data/sniper-scope/profile.db"},
        {std::nullopt, "/home/u/.local/share/sniper-scope/profile.db"},
        {"", "/home/u/.local/share/sniper-scope/profile.db"},
        {"relative/dir", "/home/u/.local/share/sniper-scope/profile.db"},
    };
    set("HOME", "/home/u");
    for (const Case& c : cases) {
        set("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(SqlitePrefStore::defaultPath(), c.expected) << c.dataHome.value_or("<unset>");
    }
}

TEST_F(DefaultPathTest, ThrowsWhenNoLocationIsKnown) {
    set("XDG_DATA_HOME", std::nullopt);
    set("HOME", std::nullopt);
    // With neither variable set there is nothing to build a path from, and the answer is an error
    // and not a path relative to the working directory.
    EXPECT_THROW(SqlitePrefStore::defaultPath(), PrefStoreError);
}

TEST_F(DefaultPathTest, OpeningTheDefaultLocationCreatesItsDirectory) {
    TempDir dir;
    set("XDG_DATA_HOME", dir.path().string());
    // The data home points into the temporary directory, so the real profile of whoever runs the
    // tests is left alone. Its subdirectory does not exist yet and has to be made by the store.
    SqlitePrefStore(SqlitePrefStore::defaultPath()).setInt("x", 1);
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "sniper-scope" / "profile.db"));
}

}  // namespace
}  // namespace engine
