/*
 * Checks the ring of towers that CitySkyline computes around its centre: that it leaves no gap on
 * the horizon, and that heights keep to their range and depend on the seed. The tests work on
 * parts() alone, with no engine. Gaps are looked for by bearing, with covered() working out the
 * angle each tower fills.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "platform/packages/CitySkyline.h"

namespace engine {
namespace {

// Whether some tower covers the bearing, seen from the ring's centre.
bool covered(const std::vector<CityPart>& parts, float bearing) {
    for (const CityPart& part : parts) {
        if (part.name != "Tower") continue;
        const float distance = glm::length(glm::vec2(part.position.x, part.position.z));
        // Half the angle the tower fills, taking its width as square to the line of sight: 20 m
        // wide at 100 m gives atan(0.1), about 5.7 degrees.
        const float half = std::atan(part.scale.x * 0.5f / distance);
        // Bearing 0 points along +Z and grows towards +X, hence x before z.
        const float centre = std::atan2(part.position.x, part.position.z);
        // Wraps the difference into half a turn either way. Bearing 6.2 and centre 0.1 differ by
        // 6.1, but lie only about 0.18 apart across the seam.
        const float apart = std::abs(std::remainder(bearing - centre, glm::two_pi<float>()));
        if (apart < half) return true;
    }
    return false;
}

TEST(CitySkylineTest, TowersCloseTheHorizonAllRoundForAnySeedAndCount) {
    for (const int count : {4, 12, 30, 96})
        for (const int seed : {1, 2, 3}) {
            CitySkyline skyline;
            skyline.count = count;
            skyline.seed = seed;
            const std::vector<CityPart> parts = skyline.parts();
            ASSERT_EQ(parts.size(), static_cast<std::size_t>(count) + 1) << "towers and the land";
            // Half a degree per step, all the way round.
            for (int step = 0; step < 720; ++step) {
                const float bearing = static_cast<float>(step) * glm::two_pi<float>() / 720.0f;
                ASSERT_TRUE(covered(parts, bearing))
                    << count << " towers, seed " << seed << ", step " << step;
            }
        }
}

TEST(CitySkylineTest, HeightsStayWithinTheirRangeAndFollowTheSeed) {
    CitySkyline skyline;
    skyline.minHeight = 40.0f;
    skyline.maxHeight = 60.0f;
    // The land is left out because the loop below treats each part as a tower.
    skyline.land = false;
    const std::vector<CityPart> first = skyline.parts();
    for (const CityPart& tower : first) {
        EXPECT_NEAR(tower.bottom(), 0.0f, 1e-3f);
        EXPECT_GE(tower.scale.y, 40.0f);
        // The upper limit is 72 for a maximum of 60.
        EXPECT_LE(tower.scale.y, 60.0f * 1.2f) << "the outer row stands a fifth taller";
    }
    skyline.seed = 2;
    const std::vector<CityPart> other = skyline.parts();
    EXPECT_EQ(other.size(), first.size());
    EXPECT_NE(other[0].scale.y, first[0].scale.y);
    // The first list was made with the default seed, so this also pins that default to 1.
    skyline.seed = 1;
    EXPECT_EQ(skyline.parts()[0].scale.y, first[0].scale.y);
}

}  // namespace
}  // namespace engine
