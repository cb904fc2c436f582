#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

// How far a committed change has got when commit returns.
enum class PrefDurability {
    // Survives the game being killed; reaches the disk with the next synced commit, flush or exit.
    Normal,
    // On the disk: survives a power loss as well.
    Synced,
};

enum class PrefValueType { Int, String };
// The type a key must hold, or nothing for a key the game does not know (left unchecked).
using PrefKeyTypes = std::function<std::optional<PrefValueType>(const std::string& key)>;

// A store that cannot be used; kind() says why, so the player can be told what happened.
class PrefStoreError : public std::runtime_error {
public:
    enum class Kind { CannotCreate, ReadOnly, DiskFull, Damaged, Failed };
    // What a failure left of a store this run was making: it is there before the run
    // (Existing), nothing is left under its name (NotMade), or it is whole and empty (MadeEmpty).
    enum class Creation { Existing, NotMade, MadeEmpty };

    PrefStoreError(Kind kind, const std::string& message, bool wroteThisRun = false,
                   Creation creation = Creation::Existing)
        : std::runtime_error(message), kind_(kind), wroteThisRun_(wroteThisRun), creation_(creation) {}

    Kind kind() const { return kind_; }
    // Whether this run had committed changes to the store before the failure.
    bool wroteThisRun() const { return wroteThisRun_; }
    Creation creation() const { return creation_; }

private:
    Kind kind_;
    bool wroteThisRun_;
    Creation creation_;
};

// Integer and string values under string keys. A key that was never written
// reads as the caller's default. A write outside a transaction commits on its
// own with Normal durability; writes between begin() and commit() land together
// or not at all. Failures throw PrefStoreError.
class PrefStore {
public:
    virtual ~PrefStore() = default;

    virtual int getInt(const std::string& key, int fallback = 0) const = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback = "") const = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual void deleteKey(const std::string& key) = 0;
    virtual void deleteAll() = 0;
    // Pushes everything committed so far all the way to stable storage.
    virtual void flush() = 0;

    // Nested begins join the outermost transaction, which commits with the strongest
    // durability any of them asked for; a rollback anywhere undoes all of it.
    virtual void begin() = 0;
    virtual void commit(PrefDurability durability) = 0;
    virtual void rollback() = 0;
};

// Begins on construction and rolls back on destruction unless committed, so a change
// that throws half-way leaves nothing behind.
class PrefTransaction {
public:
    PrefTransaction(PrefStore& store, PrefDurability durability) : store_(store), durability_(durability) {
        store_.begin();
    }
    ~PrefTransaction() {
        if (open_) store_.rollback();
    }
    PrefTransaction(const PrefTransaction&) = delete;
    PrefTransaction& operator=(const PrefTransaction&) = delete;

    void commit() {
        open_ = false;
        store_.commit(durability_);
    }

private:
    PrefStore& store_;
    PrefDurability durability_;
    bool open_ = true;
};

}  // namespace engine
