/*
 * An in-memory preference store whose reads and writes work on one map, while begin, commit and
 * rollback use a snapshot of it to undo a failed group of changes.
 */
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/core/PrefStore.h"

namespace engine {

// Keeps values only for the life of the object.
class MemoryPrefStore : public PrefStore {
public:
    using Values = std::unordered_map<std::string, std::variant<int, std::string>>;

    MemoryPrefStore() = default;
    explicit MemoryPrefStore(Values values) : values_(std::move(values)) {}

    int getInt(const std::string& key, int fallback = 0) const override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key, const std::string& fallback = "") const override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) const override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    void flush() override {}
    void begin() override;
    void commit(PrefDurability durability) override;
    void rollback() override;

private:
    void endOne();

    Values values_;
    // Snapshot from the outermost begin, moved back on undo.
    Values before_;
    // Open nesting levels; 0 means no transaction.
    int depth_ = 0;
    // Set by a rollback and kept until the outermost level ends, so one inner failure undoes
    // everything.
    bool doomed_ = false;
};

}  // namespace engine
