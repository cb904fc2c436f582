/*
 * Opens the SQLite profile a run plays with and turns a store error into text for the player. Only
 * a read-only failure is absorbed: the values are copied into a memory store and play goes on
 * unsaved, while a PrefStoreError of another kind leaves openProfile for its caller. Such an error
 * can then go to reportProfileFailure, which joins what went wrong with what became of the file.
 */
#include "app/ProfileOpening.h"

#include <ostream>

#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefFileCheck.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "profile/ProfileKeys.h"

namespace {

using Kind = engine::PrefStoreError::Kind;
using Creation = engine::PrefStoreError::Creation;

const char* whatHappened(Kind kind) {
    switch (kind) {
        case Kind::CannotCreate:
            return "The profile could not be created.";
        case Kind::ReadOnly:
            return "The profile cannot be written: it or its folder is read-only.";
        case Kind::DiskFull:
            return "The disk is full: the profile cannot be written.";
        case Kind::Damaged:
            return "The profile is damaged.";
        case Kind::Failed:
            break;
    }
    return "The profile could not be used.";
}

// Whether the file is there, whole, and holds what this run saved: the player's next question.
const char* whatBecameOfIt(const engine::PrefStoreError& error) {
    // The order of these checks matters: saved changes are asked about before MadeEmpty, since a
    // profile made and then written by this run no longer holds nothing.
    if (error.creation() == Creation::NotMade)
        return "No profile was made: nothing was left under its name, and the next start makes it again.";
    if (error.wroteThisRun())
        return "This run had already saved changes to it; those are kept, the change that failed is not.";
    if (error.creation() == Creation::MadeEmpty)
        return "It was made new by this run and is whole, holding nothing yet.";
    return "This run had not written to it; it was left untouched.";
}

}  // namespace

std::unique_ptr<engine::PrefStore> openProfile(const std::string& option, std::ostream& err) {
    const std::string path = option.empty() ? engine::SqlitePrefStore::defaultPath() : option;
    try {
        return std::make_unique<engine::SqlitePrefStore>(path, ProfileKeys::TypeOf);
    } catch (const engine::PrefStoreError& error) {
        if (error.kind() != Kind::ReadOnly) throw;
        // The copy comes before the message, so if it throws, that error reaches the caller and no
        // promise of playing on has been printed.
        auto values = engine::PrefFileCheck(path, ProfileKeys::TypeOf).readOnlyCopy();
        err << error.what() << "; playing on without saving, nothing this run earns will be kept\n";
        return std::make_unique<engine::MemoryPrefStore>(std::move(values));
    }
}

void reportProfileFailure(const engine::PrefStoreError& error, std::ostream& err) {
    err << error.what() << '\n' << whatHappened(error.kind()) << ' ' << whatBecameOfIt(error);
    if (error.kind() == Kind::Damaged)
        err << " Keep the file aside, or pass --profile PATH to play with another one.";
    err << '\n';
}
