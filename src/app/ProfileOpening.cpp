/*
 * Opens the store that holds a run's profile and words the message for a player when that goes
 * wrong. openProfile tries the SQLite file first and answers a read-only failure with an in-memory
 * store filled from the same file; failures of another kind travel on to the caller as exceptions.
 * reportProfileFailure turns such an exception into text.
 */
#include "app/ProfileOpening.h"

#include <ostream>

#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefFileCheck.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "profile/ProfileKeys.h"

namespace {

using Kind = engine::PrefStoreError::Kind;

const char* whatHappened(Kind kind) {
    switch (kind) {
    case Kind::CannotCreate: return "The profile could not be created.";
    case Kind::ReadOnly: return "The profile cannot be written: it or its folder is read-only.";
    case Kind::DiskFull: return "The disk is full: the profile cannot be written.";
    case Kind::Damaged: return "The profile is damaged.";
    // Failed has no sentence of its own and shares the general one after the switch.
    case Kind::Failed: break;
    }
    return "The profile could not be used.";
}

}  // namespace

std::unique_ptr<engine::PrefStore> openProfile(const std::string& option, std::ostream& err) {
    const std::string path = option.empty() ? engine::SqlitePrefStore::defaultPath() : option;
    try {
        return std::make_unique<engine::SqlitePrefStore>(path, ProfileKeys::TypeOf);
    } catch (const engine::PrefStoreError& error) {
        // The bare throw passes on the original exception. Below, the copy is made before the
        // notice is printed, so a copy that throws never announces that play goes on.
        if (error.kind() != Kind::ReadOnly) throw;
        auto values = engine::PrefFileCheck(path, ProfileKeys::TypeOf).readOnlyCopy();
        err << error.what() << "; playing on without saving, nothing this run earns will be kept\n";
        return std::make_unique<engine::MemoryPrefStore>(std::move(values));
    }
}

void reportProfileFailure(const engine::PrefStoreError& error, std::ostream& err) {
    err << error.what() << '\n' << whatHappened(error.kind()) << ' ';
    if (error.wroteThisRun())
        err << "This run had already saved changes to it; those are kept, the change that failed is not.";
    else
        err << "This run had not written to it; it was left untouched.";
    if (error.kind() == Kind::Damaged) err << " Keep the file aside, or pass --profile PATH to play with another one.";
    err << '\n';
}
