#pragma once

#include <string>

#include "platform/prefs/MemoryPrefStore.h"

struct sqlite3;

namespace engine {

// Decides whether an existing profile file is ours and sound, on a read-only
// connection, so a file refused here keeps its exact bytes. Refusals are
// PrefStoreError naming the file; real damage has kind Damaged.
class PrefFileCheck {
public:
    PrefFileCheck(std::string path, PrefKeyTypes types);

    void verify() const;
    // Verifies and reads every value, with the changes still waiting in its log, without
    // writing anything next to the file, for a profile this run may not write to.
    MemoryPrefStore::Values readOnlyCopy() const;

private:
    MemoryPrefStore::Values readAll(sqlite3* db) const;
    void checkHeader() const;
    void checkAll(sqlite3* db) const;
    void checkIntegrity(sqlite3* db) const;
    void checkObjects(sqlite3* db) const;
    void checkColumns(sqlite3* db) const;
    void checkValues(sqlite3* db) const;
    [[noreturn]] void damaged(const std::string& reason) const;

    std::string path_;
    PrefKeyTypes types_;
};

}  // namespace engine
