#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Raised when a preference file cannot be opened, read or written; the message names the file.
class PrefStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
struct SqliteCloser {
    void operator()(sqlite3* db) const noexcept;
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* stmt) const noexcept;
};
}  // namespace detail

// Use from one thread at a time: reads and writes share prepared statements.
class SqlitePrefStore : public PrefStore {
public:
    // Throws PrefStoreError for a file it will not use, and leaves such a file untouched.
    explicit SqlitePrefStore(std::string path);
    ~SqlitePrefStore() override;

    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    static std::string defaultPath();

    int getInt(const std::string& key, int fallback = 0) const override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key, const std::string& fallback = "") const override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) const override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    void flush() override;

private:
    using Db = std::unique_ptr<sqlite3, detail::SqliteCloser>;
    using Stmt = std::unique_ptr<sqlite3_stmt, detail::SqliteFinalizer>;

    Stmt prepare(const char* sql) const;
    void bindKey(sqlite3_stmt* stmt, const std::string& key) const;
    bool seek(const std::string& key) const;
    void runWrite(sqlite3_stmt* stmt);
    void syncParentDirectory();
    [[noreturn]] void fail(const char* action) const;

    std::string path_;
    bool createdFile_ = false;
    Db db_;
    Stmt upsert_;
    Stmt select_;
    Stmt delete_;
    Stmt deleteAll_;
};

}  // namespace engine
