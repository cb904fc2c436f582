/*
 * Times writing and reading one integer setting, through the engine's SQLite store and through
 * bare SQLite calls. Each benchmark makes its own BenchProfile, a temporary directory whose
 * database the store has already created and filled, and then opens it again for the timed loop.
 * RawProfile depends on that, as it neither creates the file nor the table. The profile is
 * declared before the connection, so the database is closed before its directory is deleted.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/prefs/SqlitePrefStore.h"

namespace {

namespace fs = std::filesystem;

// A profile file made by the store itself, so the raw baseline runs on an identical schema.
class BenchProfile {
public:
    BenchProfile() {
        // mkdtemp writes the final name over the six X's, so it needs a buffer it can change.
        std::string pattern = (fs::temp_directory_path() / "prefbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        // This temporary store closes at the end of the statement, leaving a row for the read
        // benchmarks to find.
        engine::SqlitePrefStore(file()).setInt("difficulty", 1);
    }
    ~BenchProfile() {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    BenchProfile(const BenchProfile&) = delete;
    BenchProfile& operator=(const BenchProfile&) = delete;

    std::string file() const { return (dir_ / "profile.db").string(); }

private:
    fs::path dir_;
};

// The same connection setup and statements the store uses, without the store around them.
class RawProfile {
public:
    explicit RawProfile(const std::string& file) {
        // Without the create flag a missing file is an error. NOMUTEX drops SQLite's lock on the
        // connection, which must then not be used from two threads at once.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                         nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        upsert_ = prepare(
            "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
            "excluded.value");
        select_ = prepare("SELECT value FROM prefs WHERE key = ?1");
    }
    ~RawProfile() {
        // Statements are finalized before the connection they belong to is closed.
        sqlite3_finalize(upsert_);
        sqlite3_finalize(select_);
        sqlite3_close_v2(db_);
    }
    RawProfile(const RawProfile&) = delete;
    RawProfile& operator=(const RawProfile&) = delete;

    void setInt(const std::string& key, int value) {
        // SQLITE_STATIC makes no copy, so the key must outlive the step. Every call binds again
        // before stepping.
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        // No transaction is open, so each write commits by itself and that cost is part of the
        // timing.
        if (sqlite3_step(upsert_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(upsert_);
    }

    int getInt(const std::string& key) {
        sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        // A key without a row reads as 0.
        const int value = sqlite3_step(select_) == SQLITE_ROW ? sqlite3_column_int(select_, 0) : 0;
        // Reset only after the column is read; it ends the read and readies the statement for the
        // next call.
        sqlite3_reset(select_);
        return value;
    }

private:
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        return stmt;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

const std::string kKey = "difficulty";

void BM_PrefWrite_Store(benchmark::State& state) {
    BenchProfile profile;
    engine::SqlitePrefStore store(profile.file());
    int value = 0;
    // The value rises each time, so no write repeats the stored number.
    for (auto _ : state) store.setInt(kKey, ++value);
}
BENCHMARK(BM_PrefWrite_Store);

void BM_PrefWrite_RawSqlite(benchmark::State& state) {
    BenchProfile profile;
    RawProfile raw(profile.file());
    int value = 0;
    for (auto _ : state) raw.setInt(kKey, ++value);
}
BENCHMARK(BM_PrefWrite_RawSqlite);

void BM_PrefRead_Store(benchmark::State& state) {
    BenchProfile profile;
    engine::SqlitePrefStore store(profile.file());
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt(kKey));
}
BENCHMARK(BM_PrefRead_Store);

void BM_PrefRead_RawSqlite(benchmark::State& state) {
    BenchProfile profile;
    RawProfile raw(profile.file());
    for (auto _ : state) benchmark::DoNotOptimize(raw.getInt(kKey));
}
BENCHMARK(BM_PrefRead_RawSqlite);

}  // namespace
