/*
 * Loads the rows of a SQLite preference table into a sorted map and answers lookups from that map
 * once the database is closed. Both public readers end in the private read and differ in their
 * open flags; readCopy first copies the whole directory, so journal files beside the database come
 * along. Status begins as Absent, turns Unreadable once the file is found and becomes Read at the
 * very end, so an early return already carries the right status.
 */
#include "ProfileState.h"

#include <sqlite3.h>

#include <charconv>
#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr const char* kIntegerPrefix = "integer:";

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct Finalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, Closer>;
using Stmt = std::unique_ptr<sqlite3_stmt, Finalizer>;

std::string text(sqlite3_stmt* stmt, int column) {
    const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return raw ? std::string(raw, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Stmt(raw);
}

}  // namespace

ProfileState ProfileState::read(const fs::path& file) { return read(file, SQLITE_OPEN_READONLY); }

ProfileState ProfileState::read(const fs::path& file, int openFlags) {
    ProfileState state;
    std::error_code missing;
    // The link itself is tested, not its target, so a dangling link goes on to fail at opening
    // instead of passing for an absent profile.
    if (!fs::exists(fs::symlink_status(file, missing))) return state;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, openFlags, nullptr);
    const Db db(raw);
    state.status_ = Status::Unreadable;
    if (opened != SQLITE_OK) {
        state.error_ = raw ? sqlite3_errmsg(raw) : "out of memory";
        return state;
    }
    const Stmt table =
        prepare(raw, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
    // SQLite opens files lazily, so a file that is no database fails here and not at the open
    // above.
    if (!table || sqlite3_step(table.get()) != SQLITE_ROW) {
        state.error_ = sqlite3_errmsg(raw);
        return state;
    }
    const bool hasTable = sqlite3_column_int(table.get(), 0) == 1;
    const Stmt rows = prepare(raw, "SELECT key, typeof(value), value FROM prefs");
    int rc = SQLITE_DONE;
    // hasTable is tested first because the query cannot be prepared without the table; rc then
    // stays SQLITE_DONE and an empty profile counts as read.
    while (hasTable && rows && (rc = sqlite3_step(rows.get())) == SQLITE_ROW)
        state.values_[text(rows.get(), 0)] = text(rows.get(), 1) + ":" + text(rows.get(), 2);
    if (hasTable && (!rows || rc != SQLITE_DONE)) {
        state.error_ = sqlite3_errmsg(raw);
        // Rows read before the failure are dropped, so an unreadable state never shows half a
        // profile.
        state.values_.clear();
        return state;
    }
    state.status_ = Status::Read;
    return state;
}

ProfileState ProfileState::readCopy(const fs::path& file, const fs::path& scratch) {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    if (!fs::exists(file.parent_path(), ignored)) return ProfileState();
    fs::copy(file.parent_path(), scratch, fs::copy_options::recursive);
    return read(scratch / file.filename(), SQLITE_OPEN_READWRITE);
}

std::optional<std::string> ProfileState::value(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

// "integer:110" gives 110, "text:110" gives nothing, and a missing key gives 0, so a caller that
// must tell missing from zero has to ask value() first.
std::optional<long long> ProfileState::integer(const std::string& key) const {
    const std::optional<std::string> stored = value(key);
    if (!stored) return 0;
    if (!stored->starts_with(kIntegerPrefix)) return std::nullopt;
    long long number = 0;
    const char* begin = stored->data() + std::char_traits<char>::length(kIntegerPrefix);
    const char* end = stored->data() + stored->size();
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}
