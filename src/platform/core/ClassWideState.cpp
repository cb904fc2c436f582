#include "platform/core/ClassWideState.h"

#include <vector>

namespace engine {

namespace {

// Made on first use: owners register from static initialisers of other files.
std::vector<ClassWideState::Reset>& resets() {
    static std::vector<ClassWideState::Reset> registered;
    return registered;
}

}  // namespace

ClassWideState::Owner::Owner(Reset reset) { resets().push_back(reset); }

void ClassWideState::resetAll() {
    for (Reset reset : resets()) reset();
}

}  // namespace engine
