#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "support/TempDir.h"

namespace engine::teststores {

// The two stores every contract test runs against: in memory and in a fresh file.
struct MemoryStores {
    std::unique_ptr<PrefStore> open() { return std::make_unique<MemoryPrefStore>(); }
};

struct SqliteStores {
    testsupport::TempDir dir;
    std::unique_ptr<PrefStore> open() { return std::make_unique<SqlitePrefStore>(dir.path() / "profile.db"); }
};

struct StoreName {
    template <class Stores>
    static std::string GetName(int) {
        return std::is_same_v<Stores, MemoryStores> ? "Memory" : "Sqlite";
    }
};

using StoreKinds = ::testing::Types<MemoryStores, SqliteStores>;

}  // namespace engine::teststores
