/*
 * Inspects a preference database through read-only connections and throws at the first thing that
 * does not fit. Two paths share the same checks: verify opens the file normally and tidies up side
 * files after a refusal, while readOnlyCopy opens it as immutable and then loads the rows into a
 * map. The checks run from general to specific, because the later ones query a table whose
 * existence and columns the earlier ones establish. A database with an empty schema passes them
 * and yields no values.
 */
#include "platform/prefs/PrefFileCheck.h"

#include <sqlite3.h>

#include <filesystem>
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

std::string uriEscaped(const std::string& path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // The path is made absolute so the URI does not depend on how a relative name is read. Bytes
    // are taken as unsigned because a negative char would index outside the hex table.
    for (const unsigned char c : fs::absolute(path).string()) {
        // These three have a meaning in a URI: an escape, the start of the query and the start of
        // the fragment. Left as they are, they would cut the path short or change it. For example
        // '?' is 0x3F, so it becomes %3F.
        if (c == '%' || c == '?' || c == '#') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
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

// Without a log to replay, the main file is the whole profile and can be read without
// creating the shared index beside it.
sqlite::Db openImmutable(const std::string& path) {
    std::error_code error;
    if (fs::exists(path + "-wal", error))
        sqlite::refuse(Kind::ReadOnly, path, "is read-only and holds changes that were never merged into it");
    // The immutable flag makes SQLite skip locking and change detection, and it is only understood
    // when the name is opened as a URI.
    return sqlite::open(path, "file:" + uriEscaped(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

}  // namespace

PrefFileCheck::PrefFileCheck(std::string path, PrefKeyTypes types)
    : path_(std::move(path)), types_(std::move(types)) {}

void PrefFileCheck::verify() const {
    const CheckLeftovers leftovers(path_);
    try {
        // The connection lives inside the try block, so it is already closed when the handler
        // removes the side files.
        sqlite::Db db = openReadOnly(path_);
        checkAll(db.get());
    } catch (const PrefStoreError&) {
        leftovers.remove();
        throw;
    }
}

MemoryPrefStore::Values PrefFileCheck::readOnlyCopy() const {
    sqlite::Db db = openImmutable(path_);
    checkAll(db.get());
    MemoryPrefStore::Values values;
    // An empty database has no prefs table, and preparing the SELECT below would fail on it.
    if (sqlite::queryText(path_, db.get(), "SELECT count(*) FROM sqlite_schema") == "0") return values;
    sqlite::Stmt rows = sqlite::prepare(path_, db.get(), "SELECT key, value FROM prefs");
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        std::string key = sqlite::columnText(rows.get(), 0);
        const int type = sqlite3_column_type(rows.get(), 1);
        // The two type tests exclude each other, so key is moved from at most once. Reals, blobs,
        // nulls and integers too large for int are left out, and a later lookup of such a key
        // gives the caller's fallback.
        if (type == SQLITE_TEXT) values.emplace(std::move(key), sqlite::columnText(rows.get(), 1));
        const sqlite3_int64 number = sqlite3_column_int64(rows.get(), 1);
        if (type == SQLITE_INTEGER && sqlite::fitsInt(number)) values.emplace(std::move(key), static_cast<int>(number));
    }
    return values;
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
    // Without a type lookup there is nothing to compare against.
    if (!types_ || sqlite::queryText(path_, db, "SELECT count(*) FROM sqlite_schema") == "0") return;
    sqlite::Stmt rows = sqlite::prepare(path_, db, "SELECT key, typeof(value), value FROM prefs");
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const std::string key = sqlite::columnText(rows.get(), 0);
        const std::optional<PrefValueType> expected = types_(key);
        // Keys the lookup does not know are accepted with whatever they hold.
        if (!expected) continue;
        const std::string type = sqlite::columnText(rows.get(), 1);
        if (*expected == PrefValueType::String && type != "text")
            damaged("'" + key + "' holds " + typeName(type) + " where the game keeps text");
        if (*expected == PrefValueType::Int && type != "integer")
            damaged("'" + key + "' holds " + typeName(type) + " where the game keeps an integer");
        // For other types SQLite would convert the value, so the number counts only for keys
        // expected to be integers, whose stored type has been checked by now. A stored 3000000000
        // is above 2147483647 and is refused.
        const sqlite3_int64 number = sqlite3_column_int64(rows.get(), 2);
        if (*expected == PrefValueType::Int && !sqlite::fitsInt(number))
            damaged("'" + key + "' holds " + std::to_string(number) + ", outside the 32-bit range the game keeps");
    }
    if (rc != SQLITE_DONE) sqlite::refuseFrom(db, path_, "cannot read");
}

void PrefFileCheck::damaged(const std::string& reason) const { sqlite::refuse(Kind::Damaged, path_, reason); }

}  // namespace engine
