/*
 * Looks up the sentence for the current level and puts it in the label each time the component is
 * enabled. onCreated() has to fill the list first, since onEnable() leaves the label alone when
 * the index falls outside it.
 */
#include "level/StatmentHandler.h"

#include <array>

#include "profile/PlayerPrefManager.h"

using engine::field;

namespace {

// Position is the zero-based level number, so repeated sentences must keep their places. The array
// size has to match the entries: a missing one would leave a null pointer, from which no string
// can be built.
const std::array<const char*, 20> kObjectives{
    "Save Woman Before Get Killed ",
    "Save Bank Manger Before Get Killed",
    "Save hostage Girl Before Get Killed 2",
    "Kill 2 Gangster Before they ran away",
    "Kill Mad man before girl get killed",
    "Kill Drug Supplier before they ran away",
    "Kill Two Gangs Before they run",
    "Save Black Money And kill two Gangster",
    "Kill Boy wearing Blue jeans an red headphone.",
    "Kill 2 Gangster On RoofTop",
    "Kill Boy wearing Blue Bag.",
    "Kill Two Gangs Before they run",
    "Kill 2 Gangster On RoofTop",
    "Kill Two men that are exhange their bags",
    "2 gun men rob the bank and run away kill them",
    "Kill Drug Supplier before they ran away",
    "Save Black Money And kill two Gangster",
    "Kill 2 Gangster On RoofTop",
    "Kill Two Gangs Before they run",
    "Kill Two men that are exhange their bags",
};

}  // namespace

void StatmentHandler::reflect(engine::FieldVisitor& v) { field(v, "textbox", textbox); }

void StatmentHandler::onCreated() { AllObjective.assign(kObjectives.begin(), kObjectives.end()); }

void StatmentHandler::onEnable() {
    // The episode only selects which progress is read; the same sentences serve whichever episode
    // is current.
    const int level = PlayerPrefManager::GetCurrentLevel(std::to_string(PlayerPrefManager::GetEpisod()));
    // A level without a sentence leaves the label as it was.
    if (level < 0 || level >= static_cast<int>(AllObjective.size()) || !textbox) return;
    textbox->text = AllObjective[static_cast<std::size_t>(level)];
}
