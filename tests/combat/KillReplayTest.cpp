/*
 * Kills one victim for each table row and checks whether the ActionCamera starts playing. The
 * victim's tag, the level's objectives, the hit suffix and playOnHeadShot decide it together.
 */
#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/DamageManager.h"
#include "platform/packages/ActionCamera.h"
#include "profile/GameManager.h"

namespace {

// Which deaths hand the view to the kill replay.
class KillReplayTest : public CombatFixture {};

TEST_F(KillReplayTest, TheWinningKillAndOptionallyHeadShotKillsAreReplayed) {
    // With one objective the kill wins the level and is replayed whatever the zone. With two, only
    // suffix 1, the head, is replayed, and only if the option is on; a victim tagged People is not
    // replayed even then.
    const struct {
        const char* tag;
        int objectives;
        int suffix;
        bool onHeadShots;
        bool replayed;
    } cases[] = {
        {"Enemy", 2, 0, false, false}, {"Enemy", 1, 0, false, true}, {"Zombie", 1, 3, false, true},
        {"Enemy", 2, 1, false, false}, {"Enemy", 2, 1, true, true},  {"People", 2, 1, true, false},
    };
    for (const auto& c : cases) {
        // The game status and the time scale outlast a row, so both are put back before the next
        // kill.
        GameManager::Instance().GameStatus.clear();
        engine.time().setTimeScale(1.0f);
        level(c.objectives);
        auto* replay = make("ActionCamera").addComponent<engine::ActionCamera>();
        replay->playOnHeadShot = c.onHeadShots;
        auto* victim = make("Victim", nullptr, c.tag).addComponent<DamageManager>();
        engine.stepFrames(1);
        victim->ApplyDamage(500, glm::vec3(0.0f), &victim->gameObject(), 40.0f, c.suffix);
        engine.stepFrames(1);
        EXPECT_EQ(replay->isPlaying(), c.replayed)
            << c.tag << " objectives " << c.objectives << " suffix " << c.suffix;
        for (engine::GameObject* root : engine.roots()) engine.destroy(*root);
        engine.stepFrames(1);
    }
}

}  // namespace
