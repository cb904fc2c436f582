#include "app/ProfileOpening.h"

#include <ostream>

#include "platform/prefs/SqlitePrefStore.h"

std::unique_ptr<engine::PrefStore> openProfile(const std::string& option, std::ostream&) {
    const std::string path = option.empty() ? engine::SqlitePrefStore::defaultPath() : option;
    return std::make_unique<engine::SqlitePrefStore>(path);
}

void reportProfileFailure(const engine::PrefStoreError& error, std::ostream& err) {
    err << error.what() << "\nThe profile was left untouched; pass --profile PATH to play with another one.\n";
}
