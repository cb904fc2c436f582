/*
 * Serves preferences from a hash map and gives them nested transactions by copying the whole map.
 * The outermost begin takes the copy, inner levels only count, and endOne, shared by commit and
 * rollback, puts it back at the last level if a rollback happened on the way. Outside a
 * transaction writes take effect at once.
 */
#include "platform/prefs/MemoryPrefStore.h"

#include <stdexcept>

namespace engine {

int MemoryPrefStore::getInt(const std::string& key, int fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    // A value of the other type counts as missing, so an int read of a stored string gives the
    // fallback.
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : fallback;
}

void MemoryPrefStore::setInt(const std::string& key, int value) { values_.insert_or_assign(key, value); }

std::string MemoryPrefStore::getString(const std::string& key, const std::string& fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : fallback;
}

void MemoryPrefStore::setString(const std::string& key, const std::string& value) {
    values_.insert_or_assign(key, value);
}

bool MemoryPrefStore::hasKey(const std::string& key) const { return values_.contains(key); }

void MemoryPrefStore::deleteKey(const std::string& key) { values_.erase(key); }

void MemoryPrefStore::deleteAll() { values_.clear(); }

void MemoryPrefStore::begin() {
    if (depth_++ == 0) before_ = values_;
}

void MemoryPrefStore::commit(PrefDurability) {
    // Read before endOne, which clears doomed_; the throw comes once the old values are back.
    const bool undo = doomed_ && depth_ == 1;
    endOne();
    if (undo) throw PrefStoreError(PrefStoreError::Kind::Failed, "a nested change failed; nothing was kept");
}

void MemoryPrefStore::rollback() {
    doomed_ = true;
    endOne();
}

void MemoryPrefStore::endOne() {
    if (depth_ == 0) throw std::logic_error("no preference transaction is open");
    if (--depth_ > 0) return;
    if (doomed_) values_ = std::move(before_);
    before_.clear();
    doomed_ = false;
}

}  // namespace engine
