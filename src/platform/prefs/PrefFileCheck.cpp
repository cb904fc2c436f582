#include "platform/prefs/PrefFileCheck.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/prefs/SqliteSupport.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using Kind = PrefStoreError::Kind;

// name, declared type, primary-key position
using Column = std::tuple<std::string, std::string, int>;
// Must agree with the CREATE TABLE statement in SqlitePrefStore.cpp, or the store's own files
// would be refused. The 1 makes key the first primary-key column; 0 means value is not part of the
// key.
const std::vector<Column> kExpectedColumns = {{"key", "TEXT", 1}, {"value", "", 0}};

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
        // A log that was there before, or that has content, may hold another connection's changes
        // and is kept. For a missing log file_size reports an error and returns the largest value,
        // not 0, so nothing is removed.
        if (!hadLog_ && fs::file_size(log_, error) == 0) fs::remove(log_, error);
        if (!hadIndex_) fs::remove(index_, error);
    }

private:
    fs::path log_;
    fs::path index_;
    bool hadLog_ = false;
    bool hadIndex_ = false;
};

const char* typeName(const std::string& sqliteType) {
    if (sqliteType == "integer") return "an integer";
    if (sqliteType == "real") return "a real number";
    if (sqliteType == "text") return "text";
    if (sqliteType == "blob") return "a blob";
    // SQLite's typeof gives five names, so what remains after the four above is null.
    return "null";
}

sqlite::Db openReadOnly(const std::string& path) {
    sqlite::Db db = sqlite::open(path, path, SQLITE_OPEN_READONLY);
    // A checkpoint on close would copy a leftover log into a file we may be about to refuse.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

bool holdsPendingChanges(const std::string& path) {
    std::error_code error;
    for (const char* suffix : {"-wal", "-journal"})
        if (fs::file_size(path + suffix, error) > 0 && !error) return true;
    return false;
}

// A read-only profile whose last changes still wait in its log (or in a journal that undoes
// a change cut short) is read from a private copy, where SQLite may finish them without
// writing anything beside the profile.
class PrivateCopy {
public:
    explicit PrivateCopy(const std::string& path) {
        std::error_code error;
        std::string dir = (fs::temp_directory_path(error) / "sniper-profile-XXXXXX").string();
        if (error || !::mkdtemp(dir.data()))
            refuse(path, std::string("cannot make a folder for it: ") + std::strerror(errno));
        dir_ = dir;
        for (const char* suffix : {"", "-wal", "-journal"}) copy(path, suffix);
    }
    ~PrivateCopy() {
        std::error_code error;
        fs::remove_all(dir_, error);
    }
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    std::string file() const { return (dir_ / "profile.db").string(); }

private:
    void copy(const std::string& path, const char* suffix) {
        const fs::path from = path + suffix;
        std::error_code error;
        if (*suffix != '\0' && !fs::exists(from, error)) return;
        const fs::path to = file() + suffix;
        fs::copy_file(from, to, error);
        if (!error) fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, error);
        if (error) refuse(path, "cannot copy " + from.filename().string() + ": " + error.message());
    }
    [[noreturn]] void refuse(const std::string& path, const std::string& reason) {
        std::error_code error;
        if (!dir_.empty()) fs::remove_all(dir_, error);
        sqlite::refuse(Kind::ReadOnly, path,
                       "is read-only, and its unsaved changes cannot be read from a copy: " + reason);
    }

    fs::path dir_;
};

}  // namespace

PrefFileCheck::PrefFileCheck(std::string path, PrefKeyTypes types)
    : path_(std::move(path)), types_(std::move(types)) {}

void PrefFileCheck::verify() const {
    checkHeader();
    const CheckLeftovers leftovers(path_);
    try {
        sqlite::Db db = openReadOnly(path_);
        checkAll(db.get());
    } catch (const PrefStoreError&) {
        leftovers.remove();
        throw;
    }
}

MemoryPrefStore::Values PrefFileCheck::readOnlyCopy() const {
    checkHeader();
    if (!holdsPendingChanges(path_)) return readAll(sqlite::openImmutable(path_, path_).get());
    const PrivateCopy copy(path_);
    return readAll(sqlite::open(path_, copy.file(), SQLITE_OPEN_READWRITE).get());
}

MemoryPrefStore::Values PrefFileCheck::readAll(sqlite3* db) const {
    checkAll(db);
    MemoryPrefStore::Values values;
    if (sqlite::queryText(path_, db, "SELECT count(*) FROM sqlite_schema") == "0") return values;
    sqlite::Stmt rows = sqlite::prepare(path_, db, "SELECT key, value FROM prefs");
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        std::string key = sqlite::columnText(rows.get(), 0);
        const int type = sqlite3_column_type(rows.get(), 1);
        if (type == SQLITE_TEXT) values.emplace(std::move(key), sqlite::columnText(rows.get(), 1));
        const sqlite3_int64 number = sqlite3_column_int64(rows.get(), 1);
        if (type == SQLITE_INTEGER && sqlite::fitsInt(number))
            values.emplace(std::move(key), static_cast<int>(number));
    }
    return values;
}

// Bytes 18 and 19 name the file format versions needed to write and to read the file (1 with a
// rollback journal, 2 with a log), bytes 44 to 47 the schema format (0 to 4). SQLite opens a file
// with a higher write version read-only and refuses a higher schema format as unsupported, which
// would have one flipped bit called a read-only or unusable profile rather than a damaged one.
void PrefFileCheck::checkHeader() const {
    std::array<unsigned char, 48> header{};
    std::ifstream in(path_, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return;
    if (!std::equal(header.begin(), header.begin() + 16, "SQLite format 3")) return;
    const int write = header[18];
    const int read = header[19];
    if (write < 1 || write > 2 || read < 1 || read > 2)
        damaged("its header names unknown file format versions (" + std::to_string(write) + " to write, " +
                std::to_string(read) + " to read)");
    const std::uint32_t schema = std::uint32_t{header[44]} << 24 | std::uint32_t{header[45]} << 16 |
                                 std::uint32_t{header[46]} << 8 | header[47];
    if (schema > 4) damaged("its header names an unknown schema format (" + std::to_string(schema) + ")");
}

// Integrity comes first because the other checks read through the same pages. Columns come before
// values, which select key and value by name.
void PrefFileCheck::checkAll(sqlite3* db) const {
    checkIntegrity(db);
    checkColumns(db);
    checkObjects(db);
    checkValues(db);
}

void PrefFileCheck::checkIntegrity(sqlite3* db) const {
    const std::optional<std::string> verdict = sqlite::tryQueryText(db, "PRAGMA quick_check");
    // A query that failed for a reason other than damage is reported with its own kind, so a file
    // that merely could not be read is not called damaged.
    if (!verdict && sqlite::kindOf(db) != Kind::Damaged) sqlite::refuseFrom(db, path_, "cannot read");
    // An absent verdict also differs from "ok"; the message then uses the connection's error text.
    if (verdict != "ok") damaged("failed integrity check: " + verdict.value_or(sqlite::errorText(db)));
}

// Only our one table: a view, an index or a trigger was put there by someone else, and a
// trigger would run on our own writes.
void PrefFileCheck::checkObjects(sqlite3* db) const {
    // The store creates its table WITHOUT ROWID, so the primary key adds no index row to the
    // schema and a single table entry is all that is accepted.
    sqlite::Stmt objects = sqlite::prepare(path_, db, "SELECT type, name FROM sqlite_schema");
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
        const std::string type = sqlite::columnText(objects.get(), 0);
        const std::string name = sqlite::columnText(objects.get(), 1);
        if (type == "table" && name == "prefs") continue;
        damaged("holds " + std::string(type == "index" ? "an " : "a ") + type + " '" + name +
                "' that is not the game's");
    }
    // The loop also ends on an error, which must not pass for the end of the list.
    if (rc != SQLITE_DONE) sqlite::refuseFrom(db, path_, "cannot read");
}

// An empty database is a profile that was created but never written; anything else must be ours.
void PrefFileCheck::checkColumns(sqlite3* db) const {
    sqlite::Stmt stmt =
        sqlite::prepare(path_, db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
    std::vector<Column> columns;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        columns.emplace_back(sqlite::columnText(stmt.get(), 0), sqlite::columnText(stmt.get(), 1),
                             sqlite3_column_int(stmt.get(), 2));
    }
    if (rc != SQLITE_DONE) sqlite::refuseFrom(db, path_, "cannot read");
    if (!columns.empty() && columns != kExpectedColumns) damaged("preference table has an unexpected shape");
    if (columns.empty() && sqlite::queryText(path_, db, "SELECT count(*) FROM sqlite_schema") != "0")
        damaged("database holds no preference table");
}

void PrefFileCheck::checkValues(sqlite3* db) const {
    if (!types_ || sqlite::queryText(path_, db, "SELECT count(*) FROM sqlite_schema") == "0") return;
    sqlite::Stmt rows = sqlite::prepare(path_, db, "SELECT key, typeof(value), value FROM prefs");
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const std::string key = sqlite::columnText(rows.get(), 0);
        const std::optional<PrefValueType> expected = types_(key);
        if (!expected) continue;
        const std::string type = sqlite::columnText(rows.get(), 1);
        if (*expected == PrefValueType::String && type != "text")
            damaged("'" + key + "' holds " + typeName(type) + " where the game keeps text");
        if (*expected == PrefValueType::Int && type != "integer")
            damaged("'" + key + "' holds " + typeName(type) + " where the game keeps an integer");
        const sqlite3_int64 number = sqlite3_column_int64(rows.get(), 2);
        if (*expected == PrefValueType::Int && !sqlite::fitsInt(number))
            damaged("'" + key + "' holds " + std::to_string(number) +
                    ", outside the 32-bit range the game keeps");
    }
    if (rc != SQLITE_DONE) sqlite::refuseFrom(db, path_, "cannot read");
}

void PrefFileCheck::damaged(const std::string& reason) const { sqlite::refuse(Kind::Damaged, path_, reason); }

}  // namespace engine
