/*
 * Wraps SQLite connections and statements in owning pointers and turns failures into
 * PrefStoreError exceptions. A connection comes from `open` or `openImmutable` and is then handed
 * to the calls that prepare, query or execute. When one of these fails, `refuseFrom` reads the
 * error still recorded on that connection, sorts it with `kindOf` and throws. `tryQueryText`
 * instead reports failure as an empty result. The `path` argument serves the messages, while the
 * file opened is given separately.
 */
#include "platform/prefs/SqliteSupport.h"

#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <limits>

namespace engine::sqlite {

namespace {

constexpr int kBusyTimeoutMs = 2000;

// Escapes the characters that would end the path part of a URI or start an escape: '?' is 0x3F and
// becomes "%3F". Bytes are taken as unsigned so that those above 127 stay positive.
std::string uriEscaped(const std::string& file) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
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

}  // namespace

void Closer::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
void Finalizer::operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }

std::string describe(const std::string& path, const std::string& reason) {
    return "preference store '" + path + "': " + reason;
}

void refuse(PrefStoreError::Kind kind, const std::string& path, const std::string& reason) {
    throw PrefStoreError(kind, describe(path, reason));
}

std::string errorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

PrefStoreError::Kind kindOf(sqlite3* db) {
    using Kind = PrefStoreError::Kind;
    if (!db) return Kind::Failed;
    // The low byte of an extended code is its primary code: 526 & 0xff is 14, SQLITE_CANTOPEN.
    const int code = sqlite3_extended_errcode(db) & 0xff;
    const int system = sqlite3_system_errno(db);
    // Order decides the overlaps: a failed open with EACCES counts as ReadOnly, not CannotCreate,
    // because system errors are looked at first.
    if (code == SQLITE_FULL || system == ENOSPC || system == EDQUOT || system == EFBIG) return Kind::DiskFull;
    if (code == SQLITE_READONLY || system == EROFS || system == EACCES || system == EPERM)
        return Kind::ReadOnly;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return Kind::Damaged;
    if (code == SQLITE_CANTOPEN) return Kind::CannotCreate;
    return Kind::Failed;
}

void refuseFrom(sqlite3* db, const std::string& path, const std::string& action) {
    refuse(kindOf(db), path, action + ": " + errorText(db));
}

Db open(const std::string& path, const std::string& name, int flags) {
    sqlite3* raw = nullptr;
    // NOMUTEX drops SQLite's own lock on the connection, so two threads must not use it at once.
    const int rc =
        sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    // A failed open can still hand back a connection, so it is owned before the check;
    // `refuseFrom` reads its error and unwinding closes it.
    Db db(raw);
    if (rc != SQLITE_OK) refuseFrom(raw, path, "cannot open");
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return db;
}

Db openImmutable(const std::string& path, const std::string& file) {
    return open(path, "file:" + uriEscaped(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

Stmt prepare(const std::string& path, sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) refuseFrom(db, path, "cannot read");
    return stmt;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its length, since fetching may convert the value and change its
    // byte count. SQL NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

bool fitsInt(long long value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

std::optional<std::string> tryQueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const Stmt stmt(raw);
    if (!stmt || sqlite3_step(raw) != SQLITE_ROW) return std::nullopt;
    return columnText(raw, 0);
}

std::string queryText(const std::string& path, sqlite3* db, const char* sql) {
    std::optional<std::string> text = tryQueryText(db, sql);
    // A query that yields no row ends here too, not just one that fails.
    if (!text) refuseFrom(db, path, "cannot read");
    return *text;
}

void execute(const std::string& path, sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) refuseFrom(db, path, "cannot write");
}

}  // namespace engine::sqlite
