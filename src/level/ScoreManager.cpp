/*
 * Keeps the shooting score and draws it through the immediate-mode GUI. AddScore turns a kill into
 * points, updates the best distance and stamps the time; onUpdate drops the notice once that stamp
 * is three seconds old. onGui draws the read-out each time and the notice while it is due.
 */
#include "level/ScoreManager.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Gui.h"
#include "platform/ui/ModalStack.h"

namespace {

constexpr double kNoticeSeconds = 3.0;
constexpr std::array<const char*, 5> kHitTypes{"Body shot", "Head shot", "Arm shot", "Leg shot", "Ass shot"};
const glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// The bounds are exclusive: exactly 500 still counts once, anything above it twice.
int distanceMultiplier(float distance) {
    if (distance > 1500.0f) return 10;
    if (distance > 1000.0f) return 5;
    if (distance > 500.0f) return 2;
    return 1;
}

// Wraps like the 32-bit arithmetic the points are defined in.
int wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// Rounds down, so 12.9 reads "12 M.".
std::string wholeMetres(float distance) {
    return std::to_string(static_cast<long long>(std::floor(distance))) + " M.";
}

}  // namespace

void ScoreManager::reflect(engine::FieldVisitor& v) {
    field(v, "skin", skin);
    field(v, "Score", Score, engine::within(0, 1000000000));
    field(v, "BestDistance", BestDistance, engine::kReach);
}

void ScoreManager::onStart() {
    Score = 0;
    BestDistance = 0.0f;
}

void ScoreManager::onUpdate() {
    if (showdistance && engine().time().time() - timeTemp >= kNoticeSeconds) showdistance = false;
}

void ScoreManager::AddScore(int score, float distance, int suffix) {
    // A code outside the table leaves the previous hit type in place.
    if (suffix >= 0 && suffix < static_cast<int>(kHitTypes.size()))
        hitType = kHitTypes[static_cast<std::size_t>(suffix)];
    // One extra share of the score per full ten units of distance, then the range multiplier. A
    // score of 10 at 605 gives k = 60, so 61 * 10 * 2 = 1220. The product is formed in 64 bits and
    // wrapped afterwards.
    const auto k = static_cast<std::int64_t>(static_cast<double>(distance) * 0.1);
    scorePlus = wrap32((k + 1) * score * distanceMultiplier(distance));
    Score = wrap32(static_cast<std::int64_t>(Score) + scorePlus);
    lastestDistance = distance;
    if (BestDistance < distance) BestDistance = distance;
    showdistance = true;
    // A new kill restarts the three seconds, even while an earlier notice is up.
    timeTemp = engine().time().time();
}

void ScoreManager::onGui() {
    if (!skin.empty()) engine().service<engine::Gui>().useSkin(skin);
    // Must come before drawNotice, which uses the same label style and relies on the text colour
    // set here.
    drawReadOut();
    // The result panels take the middle of the screen once the level has ended, and an
    // open panel (the pause over a kill replay) while it is up.
    if (showdistance && !LevelManager::LevelEnd && engine().service<engine::ModalStack>().empty())
        drawNotice();
}

void ScoreManager::drawReadOut() {
    engine::Gui& gui = engine().service<engine::Gui>();
    engine::GuiStyle& style = gui.skin().label;
    style.fontSize = 35;
    style.textColor = kBlack;
    style.alignment = engine::TextAnchor::MiddleLeft;
    gui.Label({20.0f, 20.0f, 300.0f, 40.0f}, "SCORE " + std::to_string(Score));
    style.fontSize = 20;
    gui.Label({20.0f, 60.0f, 300.0f, 40.0f}, "BEST " + wholeMetres(BestDistance));
}

void ScoreManager::drawNotice() {
    engine::Gui& gui = engine().service<engine::Gui>();
    engine::GuiStyle& style = gui.skin().label;
    style.fontSize = 35;
    style.alignment = engine::TextAnchor::MiddleCenter;
    const engine::GuiRect centre{static_cast<float>(gui.screenWidth() / 2 - 150),
                                 static_cast<float>(gui.screenHeight() / 2 - 50), 300.0f, 100.0f};
    gui.Label(centre, hitType + " " + wholeMetres(lastestDistance) + "\n+" + std::to_string(scorePlus));
}
