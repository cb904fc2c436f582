/*
 * Runs the level screen for the current episode: it shows progress, pays skull rewards, keeps the
 * chosen level and starts it. onStart finds the buttons, stores the episode lengths and opens the
 * current episode, and only then sets locks and stars on those buttons. Choosing a level writes
 * its index, rank and payouts to the profile, and PlayLevel later reads the index back from there,
 * so the profile is the link between the two. The lock rule sits in levelOpen, which both the
 * buttons and PlayLevel use.
 */
#include "menus/LevelSelect.h"

#include <algorithm>

#include "level/TextTyper.h"
#include "menus/MenuLinks.h"
#include "menus/MenuLoad.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/AdService.h"
#include "platform/ui/ScrollView.h"
#include "profile/Data.h"
#include "profile/GameManager.h"
#include "profile/PlayerPrefManager.h"
#include "profile/Saturating.h"
#include "profile/SoundSwitch.h"

using engine::field;
using engine::Need;

namespace {

const char* const kMainMenu = "2 - MainMenu";
// The list scrolls as if it held this many levels, whatever it holds.
constexpr float kScrollLevels = 20.0f;

std::string text(int value) { return std::to_string(value); }
int count(const std::vector<Level>& levels) { return static_cast<int>(levels.size()); }

void show(engine::GameObject* object, bool on) {
    if (object) object->setActive(on);
}

template <class T>
void showOwner(const engine::Ref<T>& component, bool on) {
    if (T* c = component.get()) c->gameObject().setActive(on);
}

// Accepts a null object and returns null, so calls can be chained down a hierarchy without a test
// at each step.
engine::GameObject* childAt(engine::GameObject* object, std::size_t index) {
    if (!object || index >= object->children().size()) return nullptr;
    return object->children()[index];
}

}  // namespace

// The three thresholds are one third, two thirds and all of 2 * levels + 1, rounded up. Five
// levels give most = 11 and thresholds 4, 8 and 11.
std::array<int, 3> LevelSelect::rewardThresholds(int levels) {
    const int most = 2 * levels + 1;
    return {(most + 2) / 3, (2 * most + 2) / 3, most};
}

void LevelSelect::reflect(engine::FieldVisitor& v) {
    field(v, "Locked", Locked);
    field(v, "episods", episods, engine::atLeast(3));
    refuseUnbuiltScenes(v);
    field(v, "Lockpanal", Lockpanal);
    field(v, "objectivePanal", objectivePanal);
    field(v, "levelPanal", levelPanal);
    field(v, "FillImage", FillImage);
    field(v, "SkullCount", SkullCount);
    field(v, "GoldGray", GoldGray);
    field(v, "GoldColor", GoldColor);
    field(v, "MoneyGray", MoneyGray);
    field(v, "MoneyColor", MoneyColor);
    field(v, "FirstReward", FirstReward);
    field(v, "SecondReward", SecondReward);
    field(v, "ThirdReward", ThirdReward);
    field(v, "Name", Name);
    field(v, "Load_Screen", Load_Screen);
    field(v, "gold", gold);
    field(v, "money", money);
    field(v, "OnSound", OnSound, Need::Optional);
    field(v, "OffSound", OffSound, Need::Optional);
    v.operation("OnlevelClick", &LevelSelect::OnlevelClick);
    v.operation("PlayLevel", &LevelSelect::PlayLevel);
    v.operation("LevelLockedPanal", &LevelSelect::LevelLockedPanal);
    v.operation("BackBtn", &LevelSelect::BackBtn);
    v.operation("GameQuit", &LevelSelect::GameQuit);
    v.operation("PrivacyPolicyBtn", &LevelSelect::PrivacyPolicyBtn);
    v.operation("DisableSound", &LevelSelect::DisableSound);
    v.operation("EnableSound", &LevelSelect::EnableSound);
    v.operation("setPriceAndGold", &LevelSelect::setPriceAndGold);
}

// A level whose scene is not built could be chosen but never played.
void LevelSelect::refuseUnbuiltScenes(engine::FieldVisitor& v) {
    for (std::size_t e = 0; e < episods.size(); ++e)
        for (std::size_t n = 0; n < episods[e].levels.size(); ++n) {
            const std::string& scene = episods[e].levels[n].LevelSceneName;
            // A negative index means the scene is not in the build order. The slot's full path
            // goes into the refusal so that the faulty entry can be found in the data.
            if (engine().scenes().indexOf(scene) >= 0) continue;
            const std::string slot =
                "episods[" + text(static_cast<int>(e)) + "].levels[" + text(static_cast<int>(n)) + "]";
            v.refuse((slot + ".LevelSceneName").c_str(), "no scene '" + scene + "' in the build order");
        }
}

void LevelSelect::onEnable() {
    buttonSound.lookUp(engine());
    const std::string playerName = engine().prefs().getString("Name");
    for (const auto& label : Name)
        if (label) label->text = playerName;
    setPriceAndGold();
    scrollToProgress();
    showSoundButton();
    engine().service<engine::AdService>().showInterstitial();
}

void LevelSelect::scrollToProgress() {
    engine::GameObject* list = levelPanal ? &levelPanal->gameObject() : nullptr;
    engine::ScrollView* view = nullptr;
    // Climbs from the list itself through its parents and stops at the nearest scroll view;
    // without one the position is left alone.
    for (engine::GameObject* at = list; at && !view; at = at->parent())
        view = at->getComponent<engine::ScrollView>();
    if (!view) return;
    const float done = static_cast<float>(PlayerPrefManager::GetCompletedLevel());
    // Position 1 stands for no completed level and falls as levels are done: 5 completed gives (20
    // - 5) / 20 = 0.75. Above 20 the value would turn negative, so it is clamped to 0.
    const float position = std::clamp((kScrollLevels - done) / kScrollLevels, 0.0f, 1.0f);
    // Only the vertical position changes; the horizontal one is read back and kept.
    view->setNormalizedPosition({view->normalizedPosition().x, position});
}

void LevelSelect::onStart() {
    // Must come before LevelStatus and CheckStar, which work on the LevelButton references filled
    // in here.
    GetChild();
    engine().time().setTimeScale(1.0f);
    if (FillImage) FillImage->setValue(0.0f);
    // The profile gets the number of episodes, and in the loop below the level count of each one,
    // not just of the current one.
    PlayerPrefManager::SetEpisodLength(static_cast<int>(episods.size()));
    const int current = PlayerPrefManager::GetEpisod();
    for (int ep = 0; ep < static_cast<int>(episods.size()); ++ep) {
        Episods& episode = episods[static_cast<std::size_t>(ep)];
        PlayerPrefManager::SetCurrentEpLevelLength(text(ep), count(episode.levels));
        // Exactly one episode panel is left on. If the stored episode is outside the list, no
        // index matches and all panels are hidden.
        if (ep == current)
            showEpisode(ep);
        else
            show(episode.Episod.get(), false);
    }
    LevelStatus();
    CheckStar();
    // Filled once more because showEpisode may just have paid a reward.
    setPriceAndGold();
}

void LevelSelect::GetChild() {
    // Only episodes 1 and 2 have their buttons looked up; the others keep the references they were
    // given.
    for (std::size_t ep = 1; ep <= 2 && ep < episods.size(); ++ep) {
        Episods& episode = episods[ep];
        engine::GameObject* panel = episode.Episod.get();
        if (!panel) continue;
        engine::GameObject* row = panel;
        // The buttons' row lies four levels down, following the first child each time. If a level
        // is missing, row becomes null and childAt then finds no buttons.
        for (int depth = 0; depth < 4; ++depth) row = childAt(row, 0);
        const std::size_t bound = std::min(panel->children().size(), episode.levels.size());
        for (std::size_t k = 0; k < bound; ++k)
            if (engine::GameObject* button = childAt(row, k))
                if (auto* found = button->getComponent<engine::Button>())
                    episode.levels[k].LevelButton = found;
    }
}

void LevelSelect::showEpisode(int ep) {
    Episods& episode = episods[static_cast<std::size_t>(ep)];
    const int levels = count(episode.levels);
    show(episode.Episod.get(), true);
    // An empty episode stops here: clampedStoredLevel would otherwise clamp to a range whose top,
    // -1, lies below its bottom.
    if (levels == 0) return;
    showSkulls(ep, levels);
    // Claiming comes before the images are set, so a reward paid on this visit already shows as
    // claimed.
    claimReward(ep, levels);
    SetRewardImages(ep, levels);
    // Selecting the stored level through the click handler fills the objective panel and the
    // profile just as a press would.
    OnlevelClick(clampedStoredLevel(ep, levels));
}

void LevelSelect::showSkulls(int ep, int levels) {
    const int skulls = PlayerPrefManager::GetSkullCounting(text(ep));
    const int most = rewardThresholds(levels)[2];
    if (FillImage) {
        // The maximum is set before the value, so the value is measured against this episode's
        // range and not the previous one.
        FillImage->setMaxValue(static_cast<float>(most));
        FillImage->setValue(static_cast<float>(std::clamp(skulls, 0, most)));
    }
    if (skulls > 0 && SkullCount) SkullCount->text = text(std::clamp(skulls, 0, most));
}

// One reward a visit, the lowest not yet claimed, paid in the same transaction that marks it claimed.
void LevelSelect::claimReward(int ep, int levels) {
    const int skulls = PlayerPrefManager::GetSkullCounting(text(ep));
    const std::array<int, 3> thresholds = rewardThresholds(levels);
    const std::array<int, 3> flags = {i_firstReward, i_secondReward, i_thirdReward};
    for (int slot = 0; slot < 3; ++slot) {
        const std::string flag = text(flags[static_cast<std::size_t>(slot)]);
        // A claimed slot is passed over and the first unclaimed one decides. With thresholds 4, 8
        // and 11, 8 skulls and only the first claimed, the second is paid and the third is not
        // looked at until the next visit.
        if (PlayerPrefManager::GetRewardSkull(text(ep), flag) != 0) continue;
        // Thresholds never fall from slot to slot, so if this one is out of reach the later ones
        // are too.
        if (skulls < thresholds[static_cast<std::size_t>(slot)]) return;
        engine::PrefTransaction claim(engine().prefs(), engine::PrefDurability::Synced);
        PlayerPrefManager::SetRewardSkull(1, text(ep), flag);
        if (slotType(episods[static_cast<std::size_t>(ep)], slot) == RewardType::Gold)
            PlayerPrefManager::SetGold(saturatingAdd(PlayerPrefManager::GetGold(), kGoldReward));
        else
            PlayerPrefManager::SetMoney(saturatingAdd(PlayerPrefManager::GetMoney(), kMoneyReward));
        claim.commit();
        // Announced after the commit, so listeners that read the profile find the new balance.
        Data::RaiseOnUpdateValue();
        return;
    }
}

// Each slot shows its own state: coloured and checked once claimed, grey before.
void LevelSelect::SetRewardImages(int ep, int levels) {
    const Episods& episode = episods[static_cast<std::size_t>(ep)];
    const std::array<int, 3> thresholds = rewardThresholds(levels);
    const std::array<int, 3> flags = {i_firstReward, i_secondReward, i_thirdReward};
    const std::array<Images*, 3> rewardSlots = slots();
    for (int slot = 0; slot < 3; ++slot) {
        const Images& images = *rewardSlots[static_cast<std::size_t>(slot)];
        const bool claimed =
            PlayerPrefManager::GetRewardSkull(text(ep), text(flags[static_cast<std::size_t>(slot)])) != 0;
        const bool isGold = slotType(episode, slot) == RewardType::Gold;
        if (images.AchiverPoint)
            images.AchiverPoint->sprite =
                isGold ? (claimed ? GoldColor : GoldGray) : (claimed ? MoneyColor : MoneyGray);
        showOwner(images.Check, claimed);
        if (images.skullsNeeded) images.skullsNeeded->text = text(thresholds[static_cast<std::size_t>(slot)]);
    }
}

RewardType LevelSelect::slotType(const Episods& episode, int slot) const {
    // The episode holds its reward types as plain integers, converted here. The slot must be 0, 1
    // or 2, as it indexes the array unchecked.
    const int types[] = {episode.FirstReward, episode.SecondReward, episode.ThirdReward};
    return static_cast<RewardType>(types[slot]);
}

// The stored level may lie past the end (Next after the last level) or beyond what is open.
int LevelSelect::clampedStoredLevel(int ep, int levels) {
    const int stored = PlayerPrefManager::GetCurrentLevel(text(ep));
    int highest = levels - 1;
    // The completed count doubles as the index of the next level to play. With 10 levels, 4
    // completed and a stored level of 10, highest is min(9, 4) = 4, so level 4 is selected.
    if (Locked) highest = std::min(highest, completed());
    const int level = std::clamp(stored, 0, highest);
    // The corrected level is written back only when it differs, so PlayLevel reads the same level
    // that the screen shows.
    if (level != stored) PlayerPrefManager::SetCurrentLevel(level, text(ep));
    return level;
}

Episods* LevelSelect::currentEpisode() {
    const int ep = PlayerPrefManager::GetEpisod();
    // The stored episode may lie outside the list, so callers must handle null.
    if (ep < 0 || ep >= static_cast<int>(episods.size())) return nullptr;
    return &episods[static_cast<std::size_t>(ep)];
}

// A damaged negative count reads as nothing completed, which still opens the first level.
int LevelSelect::completed() { return std::max(PlayerPrefManager::GetCompletedLevel(), 0); }

// With 3 levels completed, indices 0 to 3 are open. Clearing Locked opens every level.
bool LevelSelect::levelOpen(int k) const { return !Locked || k <= completed(); }

void LevelSelect::OnlevelClick(int x) {
    Episods* episode = currentEpisode();
    if (!episode) return;
    // Only the range is tested here; whether the level is open is decided in PlayLevel.
    if (x < 0 || x >= count(episode->levels)) {
        engine().log().write("Level " + text(x) + " is not in the current episode; nothing selected");
        return;
    }
    const Level& level = episode->levels[static_cast<std::size_t>(x)];
    PlayerPrefManager::SetCurrentLevel(x, text(PlayerPrefManager::GetEpisod()));
    // All badges go off before one goes on, so the badge of the level chosen earlier does not stay
    // lit.
    for (const auto& badge : objectivePanal.rank) showOwner(badge, false);
    show(objectivePanal.objectivepanal.get(), true);
    showOwner(objectivePanal.rank[static_cast<std::size_t>(level.rank)], true);
    // Stored counting from one, while level.rank counts from zero as an index into the badges:
    // rank 0 is stored as 1.
    PlayerPrefManager::SetRank(level.rank + 1);
    // An episode that does not pay a currency pays none of it, not the previous level's.
    PlayerPrefManager::SetCurrentLevelMoney(episode->isCash ? level.cash : 0);
    PlayerPrefManager::SetCurrentLevelGold(episode->isGold ? level.Gold : 0);
    if (episode->isCash && objectivePanal.cash) objectivePanal.cash->text = text(level.cash);
    if (episode->isGold && objectivePanal.Gold) objectivePanal.Gold->text = text(level.Gold);
    if (!episode->isMissionStatment) return;
    // Only an episode with mission statements goes through showPanel; for the others, the
    // setActive above is all that shows the panel.
    menus::showPanel(*this, objectivePanal.objectivepanal.get());
    if (!level.missionStatment.empty())
        if (TextTyper* typer = TextTyper::instence.get()) typer->UpdateText(level.missionStatment);
}

void LevelSelect::PlayLevel() {
    Episods* episode = currentEpisode();
    if (!episode) return;
    const int n = PlayerPrefManager::GetCurrentLevel(text(PlayerPrefManager::GetEpisod()));
    // The lock is tested again at play time because the index comes from the profile and not from
    // a button that could have been disabled.
    if (n < 0 || n >= count(episode->levels) || !levelOpen(n)) {
        engine().log().write("Level " + text(n) + " is locked or not in the episode; it does not start");
        return;
    }
    const Level& level = episode->levels[static_cast<std::size_t>(n)];
    MoveToGamePlayer(level.LevelSceneName, level.LevelNumber);
    // Runs whether or not the load was accepted, so typing also stops when the scene is refused.
    if (TextTyper* typer = TextTyper::instence.get()) typer->StopTyping();
}

// The session is written only for a load that is accepted, which shows the overlay; a refusal leaves
// the screen usable.
void LevelSelect::MoveToGamePlayer(const std::string& SceneName, int LevelNumber) {
    if (engine().scenes().indexOf(SceneName) < 0) {
        engine().log().write("Scene \"" + SceneName + "\" is not in the build order; staying on this screen");
        return;
    }
    GameManager& session = GameManager::Instance();
    // The session is filled before the load is requested, so it already describes the chosen level
    // when the scene changes.
    session.CurrentLevel = LevelNumber;
    session.SessionStatus = 1;
    menus::loadBehind(*this, Load_Screen.get(), SceneName);
}

void LevelSelect::LevelLockedPanal(engine::GameObject* Parent) {
    // The animation on the pressed object is optional; the panel is shown with or without it.
    if (Parent)
        if (auto* animator = Parent->getComponent<engine::Animator>()) animator->SetTrigger("Play");
    menus::showPanel(*this, Lockpanal.get());
}

void LevelSelect::BackBtn() {
    playButton();
    menus::loadBehind(*this, Load_Screen.get(), kMainMenu);
}

void LevelSelect::GameQuit() { engine().quit(); }

void LevelSelect::PrivacyPolicyBtn() {
    playButton();
    menus::openLink(engine(), menus::Link::PrivacyPolicy);
}

void LevelSelect::DisableSound() {
    // The click is played before the switch changes, while sound is still on.
    playButton();
    setSoundSwitch(engine(), 1);
    showSoundButton();
}

void LevelSelect::EnableSound() {
    playButton();
    setSoundSwitch(engine(), 0);
    showSoundButton();
}

// Only the button that changes the switch shows.
void LevelSelect::showSoundButton() {
    // The stored value is inverted: 0 means sound is on, which is why DisableSound passes 1 and
    // EnableSound passes 0.
    const bool on = PlayerPrefManager::GetBgMusic() == 0;
    show(OnSound.get(), !on);
    show(OffSound.get(), on);
}

void LevelSelect::setPriceAndGold() {
    for (const auto& label : gold)
        if (label) label->text = text(PlayerPrefManager::GetGold());
    for (const auto& label : money)
        if (label) label->text = text(PlayerPrefManager::GetMoney());
}

void LevelSelect::LevelStatus() {
    Episods* episode = currentEpisode();
    if (!episode) return;
    for (int k = 0; k < count(episode->levels); ++k) {
        engine::Button* button = episode->levels[static_cast<std::size_t>(k)].LevelButton.get();
        if (!button) continue;
        button->interactable = levelOpen(k);
        // The child named "Lock" is matched by name, so renaming it in the scene would leave it
        // unchanged here. It shows exactly when the button cannot be pressed.
        for (engine::GameObject* child : button->gameObject().children())
            if (child->name() == "Lock") child->setActive(!button->interactable);
    }
}

void LevelSelect::CheckStar() {
    Episods* episode = currentEpisode();
    if (!episode) return;
    const std::string ep = text(PlayerPrefManager::GetEpisod());
    // The completed count can exceed the length of this episode, so it is capped to keep the index
    // inside levels.
    const int done = std::min(completed(), count(episode->levels));
    for (int k = 0; k < done; ++k) {
        engine::Button* button = episode->levels[static_cast<std::size_t>(k)].LevelButton.get();
        if (!button) continue;
        const int stars = PlayerPrefManager::GetLevelStar(ep, text(k));
        // Any other star count leaves the images as the scene set them.
        if (stars != 2 && stars != 3) continue;
        // Children 1 to 3 of the button are the stars; child 0 is skipped. Two stars enable
        // children 1 and 2 and disable 3, while three stars enable all of them.
        for (std::size_t child = 1; child <= 3; ++child)
            if (engine::GameObject* star = childAt(&button->gameObject(), child))
                if (auto* image = star->getComponent<engine::Image>())
                    image->setEnabled(child < 3 || stars == 3);
    }
}
