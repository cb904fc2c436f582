#pragma once

#include <string>

namespace engine {

// Integer and string values under string keys. A key that was never written
// reads as the caller's default. Every write is durable on its own.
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
    // Pushes everything written so far all the way to stable storage.
    virtual void flush() = 0;
};

}  // namespace engine
