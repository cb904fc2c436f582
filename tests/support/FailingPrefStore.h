#pragma once

#include <string>

#include "platform/core/PrefStore.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace testsupport {

// Fails the n-th write after it is armed, as a full disk or a dying game cuts a change short.
class FailingPrefStore : public engine::MemoryPrefStore {
public:
    void failWriteNumber(int n) { countdown_ = n; }
    void setInt(const std::string& key, int value) override {
        fail(key);
        MemoryPrefStore::setInt(key, value);
    }
    void setString(const std::string& key, const std::string& value) override {
        fail(key);
        MemoryPrefStore::setString(key, value);
    }

private:
    void fail(const std::string& key) {
        if (countdown_ > 0 && --countdown_ == 0)
            throw engine::PrefStoreError(engine::PrefStoreError::Kind::DiskFull, "disk full writing " + key);
    }
    int countdown_ = 0;
};

}  // namespace testsupport
