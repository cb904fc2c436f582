/*
 * Checks what the player is told when a profile can't be used, and that a read-only profile still
 * allows play. The report tests build errors by hand and search the text for key phrases. The
 * opening test makes a real database, takes away write access to its folder and opens it as
 * another user, then looks at the file again to see that nothing was saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/ProfileOpening.h"
#include "platform/core/PrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "support/AsOtherUser.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Kind = engine::PrefStoreError::Kind;

// Renders one failure to a string; the wrote flag travels inside the error itself.
std::string report(Kind kind, bool wrote) {
    std::ostringstream err;
    reportProfileFailure(engine::PrefStoreError(kind, "preference store 'p.db': reason", wrote), err);
    return err.str();
}

TEST(ProfileFailureReport, SaysWhatHappenedAndWhetherThisRunHadWritten) {
    struct Case {
        Kind kind;
        bool wrote;
        const char* happened;
        const char* writes;
    };
    // The phrase about writing depends on the flag: "had not written to it" for false, "had
    // already saved changes to it" for true. The damaged row expects "left untouched" instead.
    const Case cases[] = {
        {Kind::CannotCreate, false, "could not be created", "had not written to it"},
        {Kind::ReadOnly, false, "read-only", "had not written to it"},
        {Kind::DiskFull, true, "disk is full", "had already saved changes to it"},
        {Kind::Damaged, false, "is damaged", "left untouched"},
    };
    for (const Case& c : cases) {
        const std::string text = report(c.kind, c.wrote);
        SCOPED_TRACE(text);
        EXPECT_NE(text.find("'p.db': reason"), std::string::npos);
        EXPECT_NE(text.find(c.happened), std::string::npos);
        EXPECT_NE(text.find(c.writes), std::string::npos);
    }
    EXPECT_EQ(report(Kind::DiskFull, true).find("untouched"), std::string::npos)
        << "a run that wrote never claims the profile was left untouched";
}

TEST(ProfileOpening, AReadOnlyProfilePlaysOnWithoutSavingAfterOneLine) {
    testsupport::TempDir dir;
    const fs::path folder = dir.path() / "profiles";
    const fs::path path = folder / "profile.db";
    // The temporary store is destroyed at the end of this statement, so the database is closed
    // before the permissions change.
    engine::SqlitePrefStore(path.string()).setInt("gold", 42);
    // The outer directory must be open to the other user, or the path below couldn't be reached
    // and the failure would be a different one.
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);

    // The outcome comes back as a plain number, so all checks in here are folded into 0 for
    // success and 1 for failure.
    const int outcome = testsupport::asOtherUser([&] {
        std::ostringstream err;
        auto store = openProfile(path.string(), err);
        store->setInt("gold", store->getInt("gold") + 1);
        const std::string text = err.str();
        const bool oneLine = text.find("read-only") != std::string::npos &&
                             text.find("without saving") != std::string::npos &&
                             text.find('\n') == text.size() - 1;
        // The raised balance of 43 must be readable in this session although it can't reach the
        // disk.
        return store->getInt("gold") == 43 && oneLine ? 0 : 1;
    });
    // Write access is needed again to delete the files when the temporary directory is cleaned up.
    fs::permissions(folder, fs::perms::all);
    EXPECT_EQ(outcome, 0);
    // A fresh store reads the file itself: still 42, so the 43 lived in memory alone.
    EXPECT_EQ(engine::SqlitePrefStore(path.string()).getInt("gold"), 42);
}

}  // namespace
