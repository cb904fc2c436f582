#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/physics/TouchingPairs.h"

namespace {

using Pairs = std::vector<std::uint64_t>;

// Records one step of touching pairs and returns the ones reported new, in the order given.
Pairs step(engine::TouchingPairs& pairs, const Pairs& touching) {
    pairs.beginStep();
    Pairs fresh;
    for (std::uint64_t pair : touching)
        if (pairs.touch(pair)) fresh.push_back(pair);
    return fresh;
}

TEST(TouchingPairsTest, ReportsAPairOnceEachTimeItBeginsTouching) {
    struct Step {
        Pairs touching;
        Pairs fresh;
    };
    const std::vector<Step> steps = {
        {{7, 3}, {7, 3}}, {{3, 7}, {}},     {{3, 9, 9}, {9}},
        {{}, {}},         {{9, 7}, {9, 7}}, {{1ull << 40 | 5, 9}, {1ull << 40 | 5}},
    };
    engine::TouchingPairs pairs;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(step(pairs, steps[i].touching), steps[i].fresh);
    }
}

// Many more pairs than the table first holds, and pairs that stopped touching long ago, which it forgets.
TEST(TouchingPairsTest, KeepsTrackAcrossGrowthAndForgetting) {
    engine::TouchingPairs pairs;
    Pairs crowd;
    for (std::uint64_t i = 1; i <= 5000; ++i) crowd.push_back(i << 32 | (i + 1));
    EXPECT_EQ(step(pairs, crowd).size(), crowd.size());
    EXPECT_TRUE(step(pairs, crowd).empty());
    for (int i = 0; i < 3; ++i) step(pairs, {});
    Pairs newcomers;
    for (std::uint64_t i = 1; i <= 5000; ++i) newcomers.push_back(i << 33 | 1);
    EXPECT_EQ(step(pairs, newcomers).size(), newcomers.size());
    const Pairs half(crowd.begin(), crowd.begin() + 2500);
    EXPECT_EQ(step(pairs, half), half) << "pairs that separated and touch again are new again";
    EXPECT_TRUE(step(pairs, half).empty());
}

}  // namespace
