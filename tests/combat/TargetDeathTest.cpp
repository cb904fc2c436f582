/*
 * Switches a character on and off 300 times and checks that each activation sets exactly one of
 * the triggers Death1 to Death7, and that all seven turn up.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "combat/CombatFixture.h"
#include "combat/TargetDeath.h"

namespace {

using TargetDeathTest = CombatFixture;

TEST_F(TargetDeathTest, EachActivationSetsOneOfTheSevenDeathsAnew) {
    engine::GameObject& target = animated("Target");
    auto* anim = target.getComponent<engine::Animator>();
    // Inactive before the component is added, so the first activation is the loop's own.
    target.setActive(false);
    target.addComponent<TargetDeath>();
    std::map<std::string, int> picks;
    for (int i = 0; i < 300; ++i) {
        target.setActive(true);
        int set = 0;
        for (int d = 1; d <= 7; ++d) {
            const std::string name = "Death" + std::to_string(d);
            if (!anim->triggerSet(name)) continue;
            ++set;
            ++picks[name];
            // Cleared so that the next round counts only its own pick.
            anim->ResetTrigger(name);
        }
        ASSERT_EQ(set, 1) << "activation " << i;
        target.setActive(false);
    }
    EXPECT_EQ(picks.size(), 7u);
}

}  // namespace
