/*
 * Checks what the player is told when a profile cannot be opened or saved, and that a read-only
 * profile still lets the game run. The first test compares report texts with a table of failures.
 * The second writes a real database, takes away write permission on its folder and opens it as
 * another user, then reads the file again to see that nothing changed.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

using Creation = engine::PrefStoreError::Creation;

// The message is the same for each case, so the table can look for "'p.db': reason" and know the
// store's own words were passed on.
std::string report(Kind kind, bool wrote, Creation creation) {
    std::ostringstream err;
    reportProfileFailure(engine::PrefStoreError(kind, "preference store 'p.db': reason", wrote, creation),
                         err);
    return err.str();
}

TEST(ProfileFailureReport, SaysWhatHappenedAndWhatBecameOfTheFile) {
    struct Case {
        Kind kind;
        bool wrote;
        Creation creation;
        const char* happened;
        const char* file;
    };
    // A disk that fills up has four rows because the advice depends on the file's fate. Once
    // something was written, that decides the wording, whether the file existed before or was made
    // by this run.
    const Case cases[] = {
        {Kind::CannotCreate, false, Creation::NotMade, "could not be created", "No profile was made"},
        {Kind::ReadOnly, false, Creation::Existing, "read-only", "had not written to it"},
        {Kind::DiskFull, true, Creation::Existing, "disk is full", "had already saved changes to it"},
        {Kind::DiskFull, false, Creation::NotMade, "disk is full", "nothing was left under its name"},
        {Kind::DiskFull, false, Creation::MadeEmpty, "disk is full", "made new by this run and is whole"},
        {Kind::DiskFull, true, Creation::MadeEmpty, "disk is full", "had already saved changes to it"},
        {Kind::Damaged, false, Creation::Existing, "is damaged", "left untouched"},
    };
    for (const Case& c : cases) {
        const std::string text = report(c.kind, c.wrote, c.creation);
        SCOPED_TRACE(text);
        EXPECT_NE(text.find("'p.db': reason"), std::string::npos);
        EXPECT_NE(text.find(c.happened), std::string::npos);
        EXPECT_NE(text.find(c.file), std::string::npos);
        // This compares two truths, so the word must be present for an existing, unwritten file
        // and absent in the other cases.
        EXPECT_EQ(text.find("untouched") != std::string::npos, c.creation == Creation::Existing && !c.wrote)
            << "only a file this run neither made nor wrote is called untouched";
    }
}

// What a game killed after its writes leaves: the values in the log, none merged into the file.
void leaveUnmergedLog(const fs::path& path, int gold) {
    // The child leaves through _exit, which skips the store's destructor. A normal close of the
    // last connection would let SQLite merge the log into the database and delete it. The parent
    // waits, so the files are complete on return.
    const pid_t child = fork();
    if (child == 0) {
        engine::SqlitePrefStore store(path.string());
        store.setInt("gold", gold);
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

TEST(ProfileOpening, AReadOnlyProfilePlaysOnWithoutSavingAfterOneLineWithOrWithoutALog) {
    for (const bool logged : {false, true}) {
        SCOPED_TRACE(logged ? "with a log" : "without a log");
        testsupport::TempDir dir;
        const fs::path folder = dir.path() / "profiles";
        const fs::path path = folder / "profile.db";
        if (logged)
            leaveUnmergedLog(path, 42);
        else
            engine::SqlitePrefStore(path.string()).setInt("gold", 42);
        // Guards the setup: the temporary store in the other branch closes at the end of its
        // statement and leaves no log, while the killed child leaves one.
        ASSERT_EQ(fs::exists(path.string() + "-wal"), logged);
        // The outer directory is opened up so that the other user can reach the profile. The
        // folder itself keeps only read and search rights, so no file, including SQLite's side
        // files, can be created in it.
        fs::permissions(dir.path(), fs::perms::all);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                    fs::perms::others_exec);

        // The checks inside come back as a number, 0 for success. Reading 42 and storing 43 must
        // work for the session, and the first newline must be the last character, which means
        // exactly one line was printed.
        const int outcome = testsupport::asOtherUser([&] {
            std::ostringstream err;
            auto store = openProfile(path.string(), err);
            store->setInt("gold", store->getInt("gold") + 1);
            const std::string text = err.str();
            const bool oneLine = text.find("read-only") != std::string::npos &&
                                 text.find("without saving") != std::string::npos &&
                                 text.find('\n') == text.size() - 1;
            return store->getInt("gold") == 43 && oneLine ? 0 : 1;
        });
        // Write permission returns before the file is opened again and before the temporary
        // directory is removed. Finding 42 and not 43 shows the session's change never reached the
        // disk.
        fs::permissions(folder, fs::perms::all);
        EXPECT_EQ(outcome, 0);
        EXPECT_EQ(engine::SqlitePrefStore(path.string()).getInt("gold"), 42);
    }
}

}  // namespace
