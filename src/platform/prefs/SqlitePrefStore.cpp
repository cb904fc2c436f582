#include "platform/prefs/SqlitePrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

namespace engine {

namespace detail {
void SqliteCloser::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
void SqliteFinalizer::operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
}  // namespace detail

namespace {

namespace fs = std::filesystem;
using Db = std::unique_ptr<sqlite3, detail::SqliteCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, detail::SqliteFinalizer>;

// No column type on `value`: any affinity would turn the string "12" into an integer.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// name, declared type, primary-key position
using Column = std::tuple<std::string, std::string, int>;
const std::vector<Column> kExpectedColumns = {{"key", "TEXT", 1}, {"value", "", 0}};

constexpr int kBusyTimeoutMs = 2000;

std::string describe(const std::string& path, const std::string& reason) {
    return "preference store '" + path + "': " + reason;
}

[[noreturn]] void refuse(const std::string& path, const std::string& reason) {
    throw PrefStoreError(describe(path, reason));
}

std::string errorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

Db openDb(const std::string& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) refuse(path, "cannot open: " + errorText(raw));
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return db;
}

Stmt prepareOn(const std::string& path, sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) refuse(path, errorText(db));
    return stmt;
}

// The first column of the first row, or nothing when the statement fails.
std::optional<std::string> tryQueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const Stmt stmt(raw);
    if (!stmt || sqlite3_step(raw) != SQLITE_ROW) return std::nullopt;
    return columnText(raw, 0);
}

std::string queryText(const std::string& path, sqlite3* db, const char* sql) {
    std::optional<std::string> text = tryQueryText(db, sql);
    if (!text) refuse(path, errorText(db));
    return *text;
}

void execute(const std::string& path, sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) refuse(path, errorText(db));
}

void checkIntegrity(const std::string& path, sqlite3* db) {
    const std::string verdict = tryQueryText(db, "PRAGMA quick_check").value_or(errorText(db));
    if (verdict != "ok") refuse(path, "failed integrity check: " + verdict);
}

std::vector<Column> prefsColumns(const std::string& path, sqlite3* db) {
    Stmt stmt = prepareOn(path, db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
    std::vector<Column> columns;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        columns.emplace_back(columnText(stmt.get(), 0), columnText(stmt.get(), 1),
                             sqlite3_column_int(stmt.get(), 2));
    }
    if (rc != SQLITE_DONE) refuse(path, errorText(db));
    return columns;
}

// An empty database is a profile that was created but never written; anything else must be ours.
void checkSchema(const std::string& path, sqlite3* db) {
    const std::vector<Column> columns = prefsColumns(path, db);
    if (columns == kExpectedColumns) return;
    if (!columns.empty()) refuse(path, "preference table has an unexpected shape");
    if (queryText(path, db, "SELECT count(*) FROM sqlite_schema") != "0") {
        refuse(path, "database holds no preference table");
    }
}

// A read-only connection does the checks, so a file refused here keeps its exact bytes.
void checkContents(const std::string& path) {
    Db db = openDb(path, SQLITE_OPEN_READONLY);
    // A checkpoint on close would copy a leftover log into a file we may be about to refuse.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    checkIntegrity(path, db.get());
    checkSchema(path, db.get());
}

// Reading a log-mode file creates its log and index files; a refusal should leave nothing new behind.
class CheckLeftovers {
public:
    explicit CheckLeftovers(const std::string& path) : log_(path + "-wal"), index_(path + "-shm") {
        std::error_code error;
        hadLog_ = fs::exists(log_, error);
        hadIndex_ = fs::exists(index_, error);
    }

    void remove() const {
        std::error_code error;
        if (!hadLog_ && fs::file_size(log_, error) == 0) fs::remove(log_, error);
        if (!hadIndex_) fs::remove(index_, error);
    }

private:
    fs::path log_;
    fs::path index_;
    bool hadLog_ = false;
    bool hadIndex_ = false;
};

void verifyExisting(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) refuse(path, "not a regular file");
    const CheckLeftovers leftovers(path);
    try {
        checkContents(path);
    } catch (const PrefStoreError&) {
        leftovers.remove();
        throw;
    }
}

void createParentDirectory(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    std::error_code error;
    if (!parent.empty()) fs::create_directories(parent, error);
    if (error) refuse(path, "cannot create directory: " + error.message());
}

void configure(const std::string& path, sqlite3* db) {
    if (queryText(path, db, "PRAGMA journal_mode=WAL") != "wal") {
        refuse(path, "cannot enable write-ahead log");
    }
    execute(path, db, "PRAGMA synchronous=NORMAL");
    execute(path, db, kCreateTable);
}

// Resets on scope exit so no statement keeps a read transaction open between calls.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~ResetOnExit() { sqlite3_reset(stmt_); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* stmt_;
};

bool fitsInt(sqlite3_int64 value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::string path) : path_(std::move(path)) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(path_, error))) {
        verifyExisting(path_);
    } else {
        createParentDirectory(path_);
        createdFile_ = true;
    }
    db_ = openDb(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    configure(path_, db_.get());
    upsert_ = prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
        "excluded.value");
    select_ = prepare("SELECT value FROM prefs WHERE key = ?1");
    delete_ = prepare("DELETE FROM prefs WHERE key = ?1");
    deleteAll_ = prepare("DELETE FROM prefs");
}

SqlitePrefStore::~SqlitePrefStore() = default;

std::string SqlitePrefStore::defaultPath() {
    fs::path base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Relative values of XDG_DATA_HOME are invalid and must be ignored.
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else if (home && home[0] != '\0') {
        base = fs::path(home) / ".local" / "share";
    } else {
        throw PrefStoreError("cannot locate preference store: neither XDG_DATA_HOME nor HOME is set");
    }
    return (base / "sniper-scope" / "profile.db").string();
}

int SqlitePrefStore::getInt(const std::string& key, int fallback) const {
    ResetOnExit reset(select_.get());
    if (!seek(key) || sqlite3_column_type(select_.get(), 0) != SQLITE_INTEGER) return fallback;
    const sqlite3_int64 value = sqlite3_column_int64(select_.get(), 0);
    return fitsInt(value) ? static_cast<int>(value) : fallback;
}

void SqlitePrefStore::setInt(const std::string& key, int value) {
    bindKey(upsert_.get(), key);
    sqlite3_bind_int(upsert_.get(), 2, value);
    runWrite(upsert_.get());
}

std::string SqlitePrefStore::getString(const std::string& key, const std::string& fallback) const {
    ResetOnExit reset(select_.get());
    if (!seek(key) || sqlite3_column_type(select_.get(), 0) != SQLITE_TEXT) return fallback;
    return columnText(select_.get(), 0);
}

void SqlitePrefStore::setString(const std::string& key, const std::string& value) {
    bindKey(upsert_.get(), key);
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

void SqlitePrefStore::flush() {
    // A full checkpoint syncs the log, copies it into the main file and syncs that as well.
    if (sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) !=
        SQLITE_OK) {
        fail("flush");
    }
    if (createdFile_) syncParentDirectory();
}

SqlitePrefStore::Stmt SqlitePrefStore::prepare(const char* sql) const {
    return prepareOn(path_, db_.get(), sql);
}

void SqlitePrefStore::bindKey(sqlite3_stmt* stmt, const std::string& key) const {
    if (sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
        fail("use key with");
    }
}

bool SqlitePrefStore::seek(const std::string& key) const {
    bindKey(select_.get(), key);
    const int rc = sqlite3_step(select_.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail("read from");
    return rc == SQLITE_ROW;
}

void SqlitePrefStore::runWrite(sqlite3_stmt* stmt) {
    ResetOnExit reset(stmt);
    if (sqlite3_step(stmt) != SQLITE_DONE) fail("write to");
}

// A new file's directory entry is only durable once the directory itself is synced.
void SqlitePrefStore::syncParentDirectory() {
    const fs::path parent = fs::path(path_).parent_path();
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) refuse(path_, "cannot sync directory");
    createdFile_ = false;
}

[[noreturn]] void SqlitePrefStore::fail(const char* action) const {
    throw PrefStoreError("cannot " + std::string(action) + " " + describe(path_, errorText(db_.get())));
}

}  // namespace engine
