#include "platform/prefs/SqlitePrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace engine {

namespace {

namespace fs = std::filesystem;
using Kind = PrefStoreError::Kind;
using Creation = PrefStoreError::Creation;

// No column type on `value`: any affinity would turn the string "12" into an integer.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

std::string creationName(const std::string& path) { return path + ".new"; }

std::string systemError() { return std::strerror(errno); }

// A creation that was cut short left only these; the profile itself never appeared.
void removeCreationLeftovers(const std::string& path) {
    std::error_code error;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(creationName(path) + suffix, error);
}

fs::path folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent;
}

// A missing path passes, so only a real refusal of access counts. errno is left as access set it,
// which the callers use for their message.
bool writable(const fs::path& path, int mode) { return ::access(path.c_str(), mode) == 0 || errno == ENOENT; }

void createFolder(const std::string& path) {
    std::error_code error;
    fs::create_directories(folderOf(path), error);
    if (error)
        throw PrefStoreError(Kind::CannotCreate,
                             sqlite::describe(path, "cannot create directory: " + error.message()), false,
                             Creation::NotMade);
}

// SQLite words all of these as "unable to open", and a missing permission to write as read-only.
void refuseUnreachable(const std::string& path) {
    if (::access(folderOf(path).c_str(), X_OK) != 0)
        sqlite::refuse(Kind::Failed, path, "its folder cannot be entered: " + systemError());
}

void refuseUnreadable(const std::string& path) {
    if (::access(path.c_str(), R_OK) != 0)
        sqlite::refuse(Kind::Failed, path, "cannot be read: " + systemError());
}

void refuseReadOnlyLocation(const std::string& path) {
    if (!writable(path, W_OK)) sqlite::refuse(Kind::ReadOnly, path, "is read-only: " + systemError());
    if (!writable(folderOf(path), W_OK | X_OK))
        sqlite::refuse(Kind::ReadOnly, path, "its directory is read-only: " + systemError());
}

// Two games starting at once on one new profile would each remove the other's half-made file;
// the folder is locked while a start looks at it, so the second waits for the first.
class StartLock {
public:
    explicit StartLock(const std::string& path)
        : fd_(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // A folder that cannot be listed cannot be locked either; such a start goes on unguarded.
        if (fd_ < 0) return;
        for (int waited = 0; ::flock(fd_, LOCK_EX | LOCK_NB) != 0; waited += kPollMs) {
            if (errno != EWOULDBLOCK || waited >= kPatienceMs) refuseBusy(path);
            ::usleep(kPollMs * 1000);
        }
    }
    ~StartLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

private:
    static constexpr int kPollMs = 5;
    static constexpr int kPatienceMs = 10000;

    [[noreturn]] void refuseBusy(const std::string& path) {
        const std::string reason =
            errno == EWOULDBLOCK ? "another game has been opening it for 10 s" : systemError();
        ::close(fd_);
        sqlite::refuse(Kind::Failed, path, "cannot lock its folder: " + reason);
    }

    int fd_;
};

// A rollback journal left by a process that died mid-change is finished by the first
// connection that may write; a read-only check cannot, and would refuse a sound file.
void recoverHotJournal(const std::string& path) {
    std::error_code error;
    // A missing journal sets error and an empty one has nothing to undo; both leave the file
    // unopened.
    if (fs::file_size(path + "-journal", error) == 0 || error) return;
    sqlite::Db db = sqlite::open(path, path, SQLITE_OPEN_READWRITE);
    // Opening alone does not touch the journal; this first read makes SQLite roll it back.
    if (!sqlite::tryQueryText(db.get(), "SELECT count(*) FROM sqlite_schema"))
        sqlite::refuseFrom(db.get(), path, "cannot finish a change that was interrupted");
}

void syncPath(const std::string& path, const fs::path& target, int flags) {
    const int fd = ::open(target.c_str(), flags | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const std::string reason = systemError();
    if (fd >= 0) ::close(fd);
    if (!synced)
        sqlite::refuse(errno == ENOSPC ? Kind::DiskFull : Kind::CannotCreate, path, "cannot sync: " + reason);
}

// The log's index stays in memory while the file is made, so nothing but the log lies beside it.
// The checkpoint a close makes fails without a word, leaving the table in the log; this one is
// checked, and the file must then hold everything on its own.
void writeEmptyProfile(const std::string& path, const std::string& file) {
    sqlite::Db db = sqlite::open(path, file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite::execute(path, db.get(), "PRAGMA locking_mode=EXCLUSIVE");
    sqlite::execute(path, db.get(), "PRAGMA synchronous=FULL");
    if (sqlite::queryText(path, db.get(), "PRAGMA journal_mode=WAL") != "wal")
        sqlite::refuse(Kind::CannotCreate, path, "cannot enable write-ahead log");
    sqlite::execute(path, db.get(), kCreateTable);
    if (sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
        SQLITE_OK)
        sqlite::refuseFrom(db.get(), path, "cannot write");
    if (sqlite3_close(db.release()) != SQLITE_OK) sqlite::refuse(Kind::CannotCreate, path, "cannot close");
    std::error_code error;
    if (fs::file_size(file + "-wal", error) > 0 && !error)
        sqlite::refuse(Kind::CannotCreate, path, "its log could not be merged into the new profile");
}

// Read back as it lies on the disk, before it may take the profile's name.
void confirmWhole(const std::string& path, const std::string& file) {
    const sqlite::Db db = sqlite::openImmutable(path, file);
    const bool whole = sqlite::tryQueryText(db.get(), "PRAGMA quick_check") == "ok" &&
                       sqlite::tryQueryText(db.get(), "SELECT count(*) FROM prefs") == "0";
    if (!whole) sqlite::refuse(Kind::CannotCreate, path, "the new profile did not read back whole");
}

// Built under another name and renamed into place, so the profile's name only ever
// shows a whole file; a failure leaves nothing of it.
void createWhole(const std::string& path) {
    const std::string file = creationName(path);
    try {
        if (!writable(folderOf(path), W_OK))
            sqlite::refuse(Kind::CannotCreate, path, "its folder is read-only: " + systemError());
        writeEmptyProfile(path, file);
        confirmWhole(path, file);
        syncPath(path, file, O_RDONLY);
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0)
            sqlite::refuse(Kind::CannotCreate, path,
                           "cannot move the new profile into place: " + systemError());
    } catch (const PrefStoreError& error) {
        removeCreationLeftovers(path);
        throw PrefStoreError(error.kind(), error.what(), false, Creation::NotMade);
    }
}

void openExisting(const std::string& path, const PrefKeyTypes& types) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) sqlite::refuse(Kind::Failed, path, "not a regular file");
    refuseUnreadable(path);
    refuseReadOnlyLocation(path);
    recoverHotJournal(path);
    PrefFileCheck(path, types).verify();
}

void configure(const std::string& path, sqlite3* db) {
    if (sqlite::queryText(path, db, "PRAGMA journal_mode=WAL") != "wal")
        sqlite::refuse(Kind::Failed, path, "cannot enable write-ahead log");
    // In WAL mode NORMAL does not sync the log at each commit, so a recent change may be lost on
    // power failure but the file stays consistent. Callers who need more use a synced commit or
    // flush.
    sqlite::execute(path, db, "PRAGMA synchronous=NORMAL");
    // Fills in the table for a profile that passed the check with an empty schema.
    sqlite::execute(path, db, kCreateTable);
}

// Resets on scope exit so no statement keeps a read transaction open between calls.
class ResetOnExit {
public:
    // Declare it before the first step, so that the reset also happens when that step throws.
    explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~ResetOnExit() { sqlite3_reset(stmt_); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* stmt_;
};

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::string path, PrefKeyTypes types) : path_(std::move(path)) {
    createFolder(path_);
    refuseUnreachable(path_);
    const StartLock lock(path_);
    removeCreationLeftovers(path_);
    std::error_code error;
    if (fs::exists(fs::symlink_status(path_, error))) {
        openExisting(path_, types);
        connect();
        return;
    }
    createWhole(path_);
    creation_ = Creation::MadeEmpty;
    try {
        syncPath(path_, folderOf(path_), O_RDONLY | O_DIRECTORY);
        connect();
    } catch (const PrefStoreError& failure) {
        throw PrefStoreError(failure.kind(), failure.what(), false, creation_);
    }
}

void SqlitePrefStore::connect() {
    db_ = sqlite::open(path_, path_, SQLITE_OPEN_READWRITE);
    configure(path_, db_.get());
    upsert_ = prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
        "excluded.value");
    select_ = prepare("SELECT value FROM prefs WHERE key = ?1");
    delete_ = prepare("DELETE FROM prefs WHERE key = ?1");
    deleteAll_ = prepare("DELETE FROM prefs");
}

SqlitePrefStore::~SqlitePrefStore() {
    // A transaction still open at destruction is undone, not committed.
    if (depth_ > 0) rollbackNow();
}

std::string SqlitePrefStore::defaultPath() {
    fs::path base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Relative values of XDG_DATA_HOME are invalid and must be ignored.
    if (dataHome && dataHome[0] == '/') {
        // With XDG_DATA_HOME=/data the result is /data/sniper-scope/profile.db. With "data" the
        // value is skipped and HOME decides.
        base = dataHome;
    } else if (home && home[0] != '\0') {
        base = fs::path(home) / ".local" / "share";
    } else {
        throw PrefStoreError(Kind::CannotCreate,
                             "cannot locate preference store: neither XDG_DATA_HOME nor HOME is set");
    }
    return (base / "sniper-scope" / "profile.db").string();
}

int SqlitePrefStore::getInt(const std::string& key, int fallback) const {
    ResetOnExit reset(select_.get());
    // The type is tested before the value is read, since SQLite would convert a stored text to a
    // number. A wrong type gives the fallback, as does an integer that does not fit, such as
    // 3000000000.
    if (!seek(key) || sqlite3_column_type(select_.get(), 0) != SQLITE_INTEGER) return fallback;
    const sqlite3_int64 value = sqlite3_column_int64(select_.get(), 0);
    return sqlite::fitsInt(value) ? static_cast<int>(value) : fallback;
}

void SqlitePrefStore::setInt(const std::string& key, int value) {
    bindKey(upsert_.get(), key);
    sqlite3_bind_int(upsert_.get(), 2, value);
    runWrite(upsert_.get());
}

std::string SqlitePrefStore::getString(const std::string& key, const std::string& fallback) const {
    ResetOnExit reset(select_.get());
    if (!seek(key) || sqlite3_column_type(select_.get(), 0) != SQLITE_TEXT) return fallback;
    // The string is built before reset runs at scope exit, which ends the life of the column's
    // memory.
    return sqlite::columnText(select_.get(), 0);
}

void SqlitePrefStore::setString(const std::string& key, const std::string& value) {
    bindKey(upsert_.get(), key);
    // SQLITE_STATIC means that SQLite keeps a pointer and makes no copy, so value must stay alive
    // until runWrite has stepped the statement. The explicit size keeps embedded zero bytes.
    if (sqlite3_bind_text64(upsert_.get(), 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8) !=
        SQLITE_OK) {
        fail("write to");
    }
    runWrite(upsert_.get());
}

bool SqlitePrefStore::hasKey(const std::string& key) const {
    ResetOnExit reset(select_.get());
    return seek(key);
}

void SqlitePrefStore::deleteKey(const std::string& key) {
    bindKey(delete_.get(), key);
    runWrite(delete_.get());
}

void SqlitePrefStore::deleteAll() { runWrite(deleteAll_.get()); }

// A full checkpoint syncs the log, copies it into the main file and syncs that as well. While
// another game checkpoints the same file (its close makes one), SQLite answers busy at once
// rather than waiting, so the checkpoint is tried again for a while.
void SqlitePrefStore::flush() {
    constexpr int kRetryMs = 5;
    constexpr int kPatienceMs = 2000;
    for (int waited = 0;; waited += kRetryMs) {
        const int rc =
            sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
        if (rc == SQLITE_OK) return;
        if ((rc & 0xff) != SQLITE_BUSY || waited >= kPatienceMs) fail("flush");
        ::usleep(kRetryMs * 1000);
    }
}

void SqlitePrefStore::begin() {
    if (depth_ > 0) {
        ++depth_;
        return;
    }
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not halfway
    // through the changes. depth_ is raised only after success, which leaves a failed begin with
    // nothing to close.
    if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail("write to");
    depth_ = 1;
    doomed_ = false;
    strongest_ = PrefDurability::Normal;
}

void SqlitePrefStore::commit(PrefDurability durability) {
    if (depth_ == 0) throw std::logic_error("no preference transaction is open");
    if (durability == PrefDurability::Synced) strongest_ = durability;
    if (--depth_ > 0) return;
    if (doomed_) {
        rollbackNow();
        throw PrefStoreError(Kind::Failed,
                             sqlite::describe(path_, "a nested change failed; nothing was kept"), wrote_,
                             creation_);
    }
    commitNow(strongest_);
}

void SqlitePrefStore::rollback() {
    // A rollback with nothing open is ignored, while a commit in that state throws.
    if (depth_ == 0) return;
    doomed_ = true;
    if (--depth_ == 0) rollbackNow();
}

// A synced commit ends with a full checkpoint: SQLite will not change how it syncs inside
// a transaction, and the checkpoint syncs the log and the main file before it returns.
void SqlitePrefStore::commitNow(PrefDurability durability) {
    sqlite3* db = db_.get();
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const PrefStoreError error(sqlite::kindOf(db),
                                   "cannot write to " + sqlite::describe(path_, sqlite::errorText(db)),
                                   wrote_, creation_);
        rollbackNow();
        throw error;
    }
    wrote_ = true;
    if (durability == PrefDurability::Synced) flush();
}

void SqlitePrefStore::rollbackNow() noexcept {
    depth_ = 0;
    doomed_ = false;
    // SQLite may already have rolled back by itself after a serious error such as a full disk.
    // Autocommit is then on again, and a second ROLLBACK would only fail.
    if (!sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

sqlite::Stmt SqlitePrefStore::prepare(const char* sql) const {
    return sqlite::prepare(path_, db_.get(), sql);
}

void SqlitePrefStore::bindKey(sqlite3_stmt* stmt, const std::string& key) const {
    // The key is not copied either, so it must outlive the step. The statement has to be reset at
    // this point, because SQLite refuses to bind to one that is still running.
    if (sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK)
        fail("use key with");
}

// Leaves the statement on the found row for the caller to read, so the caller must hold a
// ResetOnExit. No row is a normal answer; other results throw.
bool SqlitePrefStore::seek(const std::string& key) const {
    bindKey(select_.get(), key);
    const int rc = sqlite3_step(select_.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail("read from");
    return rc == SQLITE_ROW;
}

void SqlitePrefStore::runWrite(sqlite3_stmt* stmt) {
    ResetOnExit reset(stmt);
    // fail collects the error text first; the reset follows while the exception unwinds.
    if (sqlite3_step(stmt) != SQLITE_DONE) fail("write to");
    // Outside a transaction the step has committed by itself. Inside one nothing is final yet, and
    // commitNow sets the flag.
    if (depth_ == 0) wrote_ = true;
}

[[noreturn]] void SqlitePrefStore::fail(const char* action) const {
    throw PrefStoreError(
        sqlite::kindOf(db_.get()),
        "cannot " + std::string(action) + " " + sqlite::describe(path_, sqlite::errorText(db_.get())), wrote_,
        creation_);
}

}  // namespace engine
