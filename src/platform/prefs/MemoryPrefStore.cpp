#include "platform/prefs/MemoryPrefStore.h"

namespace engine {

int MemoryPrefStore::getInt(const std::string& key, int fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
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

}  // namespace engine
