/*
 * Checks that a PrefTransaction is all or nothing on each store kind. The fixture saves a known
 * starting state, change() alters it, and expectUntouched() proves that a rollback brought it
 * back. A transaction destroyed without commit rolls back, and nested ones share the fate of the
 * outermost. The last test, for SQLite alone, checks that a synced commit reaches the main file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "support/PrefStoreKinds.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using teststores::StoreKinds;
using teststores::StoreName;

template <class Stores>
class PrefTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        store().setInt("gold", 100);
        store().setInt("money", 1000);
    }
    PrefStore& store() { return *opened; }
    // Mirrors SetUp. The absent "note" matters as much as the numbers, since change() adds that
    // key and a rollback must remove it.
    void expectUntouched() {
        EXPECT_EQ(store().getInt("gold"), 100);
        EXPECT_EQ(store().getInt("money"), 1000);
        EXPECT_FALSE(store().hasKey("note"));
    }
    void change() {
        store().setInt("gold", 110);
        store().setInt("money", 1160);
        store().setString("note", "paid");
    }

    // Must be declared before opened, which is made from it and destroyed first.
    Stores stores;
    std::unique_ptr<PrefStore> opened = stores.open();
};

TYPED_TEST_SUITE(PrefTransactionTest, StoreKinds, StoreName);

TYPED_TEST(PrefTransactionTest, CommittedChangesLandTogetherAndAreReadInside) {
    PrefTransaction payout(this->store(), PrefDurability::Synced);
    this->change();
    EXPECT_EQ(this->store().getInt("gold"), 110) << "a transaction reads its own writes";
    payout.commit();
    EXPECT_EQ(this->store().getInt("gold"), 110);
    EXPECT_EQ(this->store().getInt("money"), 1160);
    EXPECT_EQ(this->store().getString("note"), "paid");
}

TYPED_TEST(PrefTransactionTest, AChangeThatThrowsHalfWayLeavesNothing) {
    try {
        // The exception destroys payout on its way to the handler, so the rollback is done before
        // the checks.
        PrefTransaction payout(this->store(), PrefDurability::Synced);
        this->store().setInt("gold", 110);
        throw std::runtime_error("cut short");
    } catch (const std::runtime_error&) {
    }
    this->expectUntouched();
    this->store().setInt("gold", 5);
    EXPECT_EQ(this->store().getInt("gold"), 5) << "the store stays usable after a rollback";
}

TYPED_TEST(PrefTransactionTest, NestedChangesJoinTheOuterOne) {
    {
        PrefTransaction outer(this->store(), PrefDurability::Normal);
        {
            PrefTransaction inner(this->store(), PrefDurability::Synced);
            this->change();
            // Does not make the changes final: the outer transaction ends uncommitted, and they
            // vanish with it.
            inner.commit();
        }
        EXPECT_EQ(this->store().getInt("gold"), 110);
    }
    this->expectUntouched();

    // Second half: the inner transaction is dropped without writing anything, yet the outer commit
    // must throw.
    PrefTransaction outer(this->store(), PrefDurability::Normal);
    this->change();
    { PrefTransaction abandoned(this->store(), PrefDurability::Normal); }
    EXPECT_THROW(outer.commit(), PrefStoreError) << "an inner rollback dooms the outer change";
    // Runs while outer is still alive, so the failed commit itself must have undone the changes.
    this->expectUntouched();
}

TEST(SqlitePrefTransaction, SyncedCommitIsInTheMainFileWhenItReturns) {
    testsupport::TempDir dir;
    const fs::path path = dir.path() / "profile.db";
    SqlitePrefStore store(path);
    store.setInt("plain", 1);
    {
        PrefTransaction payout(store, PrefDurability::Synced);
        store.setInt("gold", 110);
        payout.commit();
    }
    // Written after the synced commit, so it should still sit in the log. Its absence from the
    // copy shows that the copy holds the main file alone.
    store.setInt("after", 2);

    // The copy gets no write-ahead log, so it holds only what was synced into the main file.
    const fs::path copy = dir.path() / "copy.db";
    fs::copy_file(path, copy);
    SqlitePrefStore copied(copy);
    EXPECT_EQ(copied.getInt("gold"), 110);
    EXPECT_EQ(copied.getInt("plain"), 1) << "earlier plain writes ride along";
    EXPECT_FALSE(copied.hasKey("after"));
}

}  // namespace
}  // namespace engine
