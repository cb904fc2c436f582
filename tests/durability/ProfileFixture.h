#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>

#include "ProfileState.h"
#include "support/TempDir.h"

// Hand-made profiles for the judges' tests. Values are SQL literals, so a case can store 12 and '12' apart;
// an absent key is simply left out.
class ProfileFixture : public ::testing::Test {
protected:
    using Literals = std::map<std::string, std::string>;

    ProfileState state(const Literals& values) {
        const std::string file = (scratch.path() / ("p" + std::to_string(files++) + ".db")).string();
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        std::string sql = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;";
        for (const auto& [key, literal] : values)
            sql += "INSERT INTO prefs VALUES ('" + key + "', " + literal + ");";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        return ProfileState::read(file);
    }

    testsupport::TempDir scratch;
    int files = 0;
};
