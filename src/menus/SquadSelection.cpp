/*
 * Drives the companion turntable and the buying and selecting of the companion in front.
 * activeObjectIdx counts from 0 and companionNo from 1; both name the front companion and are set
 * together, while angle_ holds the yaw the table rests at or is turning to. onEnable() places the
 * models and draws the labels. A left or right press changes the selection at once and starts a
 * tween, whose completion calls ScaleCompaniaon() to resize the models and bring the buttons back.
 */
#include "menus/SquadSelection.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "menus/MenuLoad.h"
#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/core/Limits.h"
#include "platform/core/PrefStore.h"
#include "profile/Data.h"
#include "profile/PlayerPrefManager.h"
#include "profile/Saturating.h"
#include "profile/SoundSwitch.h"

using engine::field;
using engine::Need;

int SquadSelection::companionNo = 0;

void SquadSelection::resetClassWideState() { companionNo = 0; }

namespace {

// companionNo is static and outlives the component, so its reset is registered with the engine's
// class-wide state.
const engine::ClassWideState::Owner kClassWideState(&SquadSelection::resetClassWideState);

const char* const kMainMenu = "2 - MainMenu";

std::string text(int value) { return std::to_string(value); }

void show(engine::GameObject* object, bool on) {
    if (object) object->setActive(on);
}

// Degrees in 0..360.
float wrapped(float degrees) {
    // fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: -90
    // gives 270, 450 gives 90 and 360 gives 0.
    const float turn = std::fmod(degrees, 360.0f);
    return turn < 0.0f ? turn + 360.0f : turn;
}

}  // namespace

float SquadSelection::tableAngle(int index, int count) {
    // An empty table would divide by zero, so it gets 0. Four companions get 0, 90, 180 and 270
    // degrees.
    if (count <= 0) return 0.0f;
    return 360.0f * static_cast<float>(index) / static_cast<float>(count);
}

void SquadSelection::reflect(engine::FieldVisitor& v) {
    field(v, "Loading", Loading);
    field(v, "buses", buses);
    field(v, "specs", specs);
    field(v, "prices", prices, {}, engine::within(0, 1000000000));
    field(v, "lockImage", lockImage);
    field(v, "buyButton", buyButton);
    field(v, "totalEarning", totalEarning);
    field(v, "price", price);
    // Only the lower bound is fixed here; the upper one depends on buses and is tested in
    // refuseShortTables().
    field(v, "activeObjectIdx", activeObjectIdx, engine::atLeast(0));
    field(v, "cylender", cylender);
    field(v, "InsideCompanion", InsideCompanion);
    field(v, "gold", gold);
    field(v, "money", money);
    field(v, "NoInterComPanal", NoInterComPanal);
    field(v, "requiredGold", requiredGold, Need::Optional);
    field(v, "leftBtn", leftBtn);
    field(v, "rightBtn", rightBtn);
    field(v, "OnSound", OnSound, Need::Optional);
    field(v, "OffSound", OffSound, Need::Optional);
    field(v, "notice", notice, Need::Optional);
    field(v, "nextScene", nextScene);
    field(v, "standRadius", standRadius, engine::above(0.0).atMost(100.0));
    refuseShortTables(v);
    v.operation("LeftFun", &SquadSelection::LeftFun);
    v.operation("RightFun", &SquadSelection::RightFun);
    v.operation("SelectVehicle", &SquadSelection::SelectVehicle);
    v.operation("BackButton", &SquadSelection::BackButton);
    v.operation("CloseBtn", &SquadSelection::CloseBtn);
    v.operation("DisableSound", &SquadSelection::DisableSound);
    v.operation("EnableSound", &SquadSelection::EnableSound);
    v.operation("BuyButton", &SquadSelection::BuyButton);
    // This one is the completion step of a turn: turn() names it by this string, so the two
    // spellings must agree.
    v.operation("ScaleCompaniaon", &SquadSelection::ScaleCompaniaon);
}

// Every companion needs its panel, price and model, on the turntable, and a select must lead somewhere.
void SquadSelection::refuseShortTables(engine::FieldVisitor& v) {
    // buses sets the number of companions. Extra specs or prices are accepted because they are
    // indexed only below count(), while InsideCompanion must match exactly.
    const std::size_t companions = buses.size();
    if (specs.size() < companions) v.refuse("specs", "shorter than buses: every companion needs its panel");
    if (prices.size() < companions) v.refuse("prices", "shorter than buses: every companion needs its price");
    if (InsideCompanion.size() != companions)
        v.refuse("InsideCompanion", "must hold one model per entry of buses");
    for (std::size_t i = 0; i < InsideCompanion.size(); ++i) {
        const engine::GameObject* model = InsideCompanion[i].get();
        // A model with another parent would stay put while the table turns. Empty references are
        // not judged here.
        if (model && cylender && model->parent() != cylender.get())
            v.refuse("InsideCompanion",
                     "entry " + text(static_cast<int>(i)) + " does not stand on the cylender");
    }
    if (companions > 0 && activeObjectIdx >= static_cast<int>(companions))
        v.refuse("activeObjectIdx", "names no companion of the " + text(static_cast<int>(companions)));
    if (engine().scenes().indexOf(nextScene) < 0)
        v.refuse("nextScene", "no scene '" + nextScene + "' in the build order");
}

// The scene's front companion is the one shown, whatever was in front on an earlier visit.
void SquadSelection::onEnable() {
    // If the screen was left in mid-turn the flag may still be set, and turn() would go on
    // ignoring presses.
    turning_ = false;
    if (count() > 0) {
        // clamp needs its low end no higher than its high end, so an empty list has to take the
        // other branch.
        activeObjectIdx = std::clamp(activeObjectIdx, 0, count() - 1);
        companionNo = activeObjectIdx + 1;
        angle_ = tableAngle(activeObjectIdx, count());
        standCompanions();
    } else {
        // 0 fails frontIsValid(), which makes locking, panels, selecting and buying do nothing
        // while there are no companions.
        companionNo = 0;
    }
    setPriceAndGold();
    SetLock();
    SetSpecsAndGUn();
    showTurnButtons(true);
    showSoundButton();
}

// Companion i stands where a turn of tableAngle(i) brings it to the front, the side toward the
// parent's -Z where the camera is, facing out; the one in front is the larger.
void SquadSelection::standCompanions() {
    if (engine::GameObject* table = cylender.get())
        table->transform().setLocalEulerAngles({0.0f, angle_, 0.0f});
    for (int i = 0; i < count() && i < static_cast<int>(InsideCompanion.size()); ++i) {
        engine::GameObject* model = InsideCompanion[static_cast<std::size_t>(i)].get();
        if (!model) continue;
        const float at = glm::radians(tableAngle(i, count()));
        engine::Transform& placed = model->transform();
        // With four companions and a radius of 1.2, index 0 stands at x 0, z -1.2 and index 1 at x
        // 1.2, z 0; a table yaw of 90 brings index 1 to where index 0 was. The height set in the
        // scene is kept.
        placed.localPosition = {standRadius * std::sin(at), placed.localPosition.y,
                                -standRadius * std::cos(at)};
        // The model's yaw and the table's add up to 180 at the front: index 1 of four has 90 of
        // its own and gets 90 from the table.
        placed.setLocalEulerAngles({0.0f, 180.0f - tableAngle(i, count()), 0.0f});
        placed.localScale = glm::vec3(i == activeObjectIdx ? kFrontScale : kBackScale);
    }
}

void SquadSelection::LeftFun() { turn(-1); }
void SquadSelection::RightFun() { turn(1); }

// The table turns the way the button points, the short way round, on the unscaled clock like every
// menu motion; a turn asked for while it turns is ignored, as its buttons are hidden then.
void SquadSelection::turn(int step) {
    if (count() == 0 || turning_) return;
    // The remainder of a negative number is negative in C++, so the count is added before the
    // second one: from index 0 of four, a step of -1 gives -1 and then 3.
    const int next = ((activeObjectIdx + step) % count() + count()) % count();
    // The selection changes before the table moves, so price, lock and panel already show the new
    // companion, and a purchase during the turn applies to it.
    activeObjectIdx = next;
    companionNo = next + 1;
    SetLock();
    SetSpecsAndGUn();
    engine::GameObject* table = cylender.get();
    const float target = tableAngle(next, count());
    // The sign follows the button even across the 0 mark. Of four, going right from 270 to 0 gives
    // wrapped(-270) = 90, and going left from 0 to 270 gives -wrapped(-270) = -90.
    const float by = step > 0 ? wrapped(target - angle_) : -wrapped(angle_ - target);
    // A single companion has nowhere to turn. The return must come before turning_ is set, as no
    // tween would follow to clear it.
    if (!table || by == 0.0f) return;
    const float from = angle_;
    // The stored angle is the table angle, below 360, while the tween may end at 360 or below 0.
    // Both are the same orientation, and the stored value does not grow turn after turn.
    angle_ = target;
    turning_ = true;
    showTurnButtons(false);
    engine::TweenOptions options;
    options.clock = engine::Clock::Unscaled;
    // The start is given from the stored angle, so that start and end lie exactly `by` degrees
    // apart in the chosen direction.
    options.from = glm::vec4(0.0f, from, 0.0f, 0.0f);
    options.then(gameObject(), "SquadSelection", "ScaleCompaniaon");
    engine().service<engine::TweenSystem>().rotateTo(*table, {0.0f, from + by, 0.0f}, kTurnSeconds,
                                                     engine::Space::Local, options);
}

// The turn is over: the front companion grows to its size, the others take theirs, the buttons return.
void SquadSelection::ScaleCompaniaon() {
    // Cleared before the scale tweens are started, so a new turn may begin while the models are
    // still changing size.
    turning_ = false;
    engine::TweenOptions options;
    options.clock = engine::Clock::Unscaled;
    auto& tweens = engine().service<engine::TweenSystem>();
    for (int i = 0; i < static_cast<int>(InsideCompanion.size()); ++i)
        if (engine::GameObject* model = InsideCompanion[static_cast<std::size_t>(i)].get())
            tweens.scaleTo(*model, glm::vec3(i == activeObjectIdx ? kFrontScale : kBackScale), kScaleSeconds,
                           engine::Space::Local, options);
    showTurnButtons(true);
}

bool SquadSelection::owned(int number) const {
    // The range is tested first because the number indexes prices at number - 1; 0 or a number
    // past the last companion counts as not owned.
    if (number < 1 || number > count()) return false;
    // A price of 0 settles it without asking the profile.
    return prices[static_cast<std::size_t>(number - 1)] == 0 ||
           PlayerPrefManager::GetCompanion(text(number)) == 1;
}

// A companion number without an entry leaves the scene's own state.
void SquadSelection::SetLock() {
    if (!frontIsValid()) return;
    const bool have = owned(companionNo);
    show(lockImage.get(), !have);
    show(buyButton.get(), !have);
    if (engine::Text* label = price.get())
        label->text = have ? "Owned" : text(prices[static_cast<std::size_t>(companionNo - 1)]);
    if (engine::Text* label = totalEarning.get()) label->text = text(PlayerPrefManager::GetGold());
}

void SquadSelection::SetSpecsAndGUn() {
    if (!frontIsValid()) return;
    // Goes through every companion's panel, so showing the front one also hides the one shown
    // before.
    for (int i = 0; i < count(); ++i) show(specs[static_cast<std::size_t>(i)].get(), i == companionNo - 1);
}

void SquadSelection::SelectVehicle() {
    if (!frontIsValid()) return;
    if (!owned(companionNo)) {
        engine().log().write("Please puy the Bus first");
        if (MenuNotice* line = notice.get()) line->Show(lockedHint());
        return;
    }
    menus::loadBehind(*this, Loading.get(), nextScene);
}

void SquadSelection::BackButton() { menus::loadBehind(*this, Loading.get(), kMainMenu); }

void SquadSelection::CloseBtn() { show(NoInterComPanal.get(), false); }

void SquadSelection::DisableSound() {
    // The flag is inverted: 1 switches sound off and 0 switches it on, in line with
    // showSoundButton(), which reads a stored 0 as on.
    setSoundSwitch(engine(), 1);
    showSoundButton();
}

void SquadSelection::EnableSound() {
    setSoundSwitch(engine(), 0);
    showSoundButton();
}

void SquadSelection::showSoundButton() {
    const bool on = PlayerPrefManager::GetBgMusic() == 0;
    show(OnSound.get(), !on);
    show(OffSound.get(), on);
}

// The gold and the companion land together; short of gold, the question says what it costs.
void SquadSelection::BuyButton() {
    // An owned companion is turned away here, so a repeated press cannot charge for it twice.
    if (!frontIsValid() || owned(companionNo)) return;
    const int cost = prices[static_cast<std::size_t>(companionNo - 1)];
    const int have = PlayerPrefManager::GetGold();
    if (have < cost) {
        if (engine::Text* line = requiredGold.get())
            line->text = "Not enough gold: this companion costs " + text(cost) + " gold and you have " +
                         text(std::max(have, 0)) + ".";
        show(NoInterComPanal.get(), true);
        return;
    }
    {
        // The cost is known to be covered by now, so the balance cannot fall below 0: 500 gold
        // less a cost of 300 stores 200. The braces end the transaction before anyone is told of
        // the change.
        engine::PrefTransaction purchase(engine().prefs(), engine::PrefDurability::Synced);
        PlayerPrefManager::SetGold(saturatingAdd(have, -cost));
        PlayerPrefManager::SetCompanion(1, text(companionNo));
        purchase.commit();
    }
    // Raised after the commit, so subscribers that read the profile find the new balance. This
    // screen does not subscribe itself and redraws its own labels next.
    Data::RaiseOnUpdateValue();
    setPriceAndGold();
    SetLock();
}

void SquadSelection::setPriceAndGold() {
    if (engine::Text* label = gold.get()) label->text = text(PlayerPrefManager::GetGold());
    if (engine::Text* label = money.get()) label->text = text(PlayerPrefManager::GetMoney());
}

void SquadSelection::showTurnButtons(bool on) {
    show(leftBtn.get(), on);
    show(rightBtn.get(), on);
}
