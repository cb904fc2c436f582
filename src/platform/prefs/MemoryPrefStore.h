#pragma once

#include <string>
#include <unordered_map>
#include <variant>

#include "platform/core/PrefStore.h"

namespace engine {

// Keeps values only for the life of the object.
class MemoryPrefStore : public PrefStore {
public:
    int getInt(const std::string& key, int fallback = 0) const override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key, const std::string& fallback = "") const override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) const override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    void flush() override {}

private:
    std::unordered_map<std::string, std::variant<int, std::string>> values_;
};

}  // namespace engine
