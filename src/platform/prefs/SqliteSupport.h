#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

struct Closer {
    void operator()(sqlite3* db) const noexcept;
};
struct Finalizer {
    void operator()(sqlite3_stmt* stmt) const noexcept;
};
using Db = std::unique_ptr<sqlite3, Closer>;
using Stmt = std::unique_ptr<sqlite3_stmt, Finalizer>;

std::string describe(const std::string& path, const std::string& reason);
[[noreturn]] void refuse(PrefStoreError::Kind kind, const std::string& path, const std::string& reason);
std::string errorText(sqlite3* db);
// What the last failure on the connection means for the player: full disk, read-only, damage...
PrefStoreError::Kind kindOf(sqlite3* db);
[[noreturn]] void refuseFrom(sqlite3* db, const std::string& path, const std::string& action);

// `name` is a path, or a "file:" URI when `flags` holds SQLITE_OPEN_URI.
Db open(const std::string& path, const std::string& name, int flags);
// Reads `file` as it lies, ignoring any log or journal beside it and creating nothing there.
Db openImmutable(const std::string& path, const std::string& file);
Stmt prepare(const std::string& path, sqlite3* db, const char* sql);
std::string columnText(sqlite3_stmt* stmt, int column);
// Whether a stored integer is one the game's 32-bit values can hold.
bool fitsInt(long long value);
// The first column of the first row, or nothing when the statement fails.
std::optional<std::string> tryQueryText(sqlite3* db, const char* sql);
std::string queryText(const std::string& path, sqlite3* db, const char* sql);
void execute(const std::string& path, sqlite3* db, const char* sql);

}  // namespace engine::sqlite
