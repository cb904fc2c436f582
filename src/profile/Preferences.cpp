/*
 * Keeps a level number in memory and passes flush and wipe requests to the current engine's
 * profile store.
 */
#include "profile/Preferences.h"

#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"

Preferences* Preferences::_instance = nullptr;

void Preferences::resetClassWideState() { Instance() = Preferences(); }

namespace {
const engine::ClassWideState::Owner kClassWideState(&Preferences::resetClassWideState);
}  // namespace

Preferences& Preferences::Instance() {
    if (!_instance) _instance = new Preferences();
    return *_instance;
}

void Preferences::Level(int value) {
    _level = value;
    Save();
}

void Preferences::Save() { engine::Engine::current().prefs().flush(); }

// Clears the whole profile, gold and guns included, then flushes; the level in memory keeps its
// value.
void Preferences::Reset() {
    engine::Engine::current().prefs().deleteAll();
    Save();
}
