#pragma once

#include <memory>
#include <string>

#include "platform/core/PrefStore.h"
#include "platform/prefs/PrefFileCheck.h"
#include "platform/prefs/SqliteSupport.h"

namespace engine {

// A profile in one SQLite file in write-ahead-log mode. Durable when:
// - a new file is complete and on the disk before it appears under its name;
// - a write outside a transaction, or a transaction committed Normal, survives the
//   game being killed at once and reaches the disk at the next Synced commit, flush()
//   or the end of the run (a power loss before that may undo it, never tear it);
// - a transaction committed Synced is on the disk when commit() returns.
// Use from one thread at a time: reads and writes share prepared statements.
class SqlitePrefStore : public PrefStore {
public:
    // Opens or creates the profile. Throws PrefStoreError for a file it will not use and
    // leaves such a file byte for byte as it was; a read-only file or directory throws
    // kind ReadOnly (PrefFileCheck::readOnlyCopy can still read it). A new profile is whole
    // or absent, and a failure says which (creation()). A start waits up to 10 s for
    // another one opening a profile in the same folder.
    explicit SqlitePrefStore(std::string path, PrefKeyTypes types = {});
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
    void begin() override;
    void commit(PrefDurability durability) override;
    void rollback() override;

private:
    void connect();
    sqlite::Stmt prepare(const char* sql) const;
    void bindKey(sqlite3_stmt* stmt, const std::string& key) const;
    bool seek(const std::string& key) const;
    void runWrite(sqlite3_stmt* stmt);
    void commitNow(PrefDurability durability);
    void rollbackNow() noexcept;
    [[noreturn]] void fail(const char* action) const;

    std::string path_;
    sqlite::Db db_;
    sqlite::Stmt upsert_;
    sqlite::Stmt select_;
    sqlite::Stmt delete_;
    sqlite::Stmt deleteAll_;
    int depth_ = 0;
    bool doomed_ = false;
    PrefDurability strongest_ = PrefDurability::Normal;
    bool wrote_ = false;
    PrefStoreError::Creation creation_ = PrefStoreError::Creation::Existing;
};

}  // namespace engine
