/*
 * Runs the hub menu: it shows the profile's name, gold and money, and turns button presses into
 * scene loads, panels, links or stored settings. The labels hold no state of their own; every
 * change goes to the profile first and setPriceAndGold reads it back. While enabled, the hub is
 * subscribed to value updates and daily claims, so payouts made elsewhere reach the labels too.
 * The sound switch works the same way, with applySound reading it back after each change. The
 * consent panel opens at start until an answer has been stored.
 */
#include "menus/MainMenu.h"

#include "menus/DailyRewad.h"
#include "menus/MenuLinks.h"
#include "menus/MenuLoad.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/RewardClaims.h"
#include "profile/Data.h"
#include "profile/PlayerPrefManager.h"
#include "profile/Saturating.h"
#include "profile/SoundSwitch.h"

engine::Ref<MainMenu> MainMenu::instence;

void MainMenu::resetClassWideState() { instence = nullptr; }

namespace {

// Hands over the function that empties instence, because a static reference is not tied to the
// lifetime of any one hub.
const engine::ClassWideState::Owner kClassWideState(&MainMenu::resetClassWideState);

// openScreen looks scenes up by these exact strings and comingText compares against them, so they
// must match the scene names in the build order.
const char* const kLevelSelect = "3 - LevelSelect";
const char* const kGunSelection = "5 - GunSelection";
const char* const kInventry = "6 - Inventry";
const char* const kShop = "7 - Shop";
const char* const kSquadSelection = "8 - SquadSelection";

// Does nothing for a null object or one without an Animator, so callers can pass optional
// references unchecked.
void trigger(engine::GameObject* object, const std::string& name) {
    if (!object) return;
    if (auto* animator = object->getComponent<engine::Animator>()) animator->SetTrigger(name);
}

}  // namespace

void MainMenu::reflect(engine::FieldVisitor& v) {
    field(v, "MissionDisply", MissionDisply);
    field(v, "Nametext", Nametext);
    field(v, "PrivacyPanal", PrivacyPanal);
    field(v, "MissionOne", MissionOne, engine::Need::Optional);
    field(v, "MissionPanal", MissionPanal, engine::Need::Optional);
    field(v, "loading", loading);
    field(v, "gold", gold);
    field(v, "money", money);
    field(v, "Objective", Objective, engine::Need::Optional);
    field(v, "notice", notice, engine::Need::Optional);
    field(v, "OnSound", OnSound, engine::Need::Optional);
    field(v, "OffSound", OffSound, engine::Need::Optional);
    // The string is the name the visitor receives, so it must stay as it is when the C++ method is
    // renamed.
    v.operation("Episod", &MainMenu::Episod);
    v.operation("SetObjective", &MainMenu::SetObjective);
    v.operation("LockMission", &MainMenu::LockMission);
    v.operation("Onpanal", &MainMenu::Onpanal);
    v.operation("OffPanal", &MainMenu::OffPanal);
    v.operation("OnWeaponClick", &MainMenu::OnWeaponClick);
    v.operation("OnSquadClick", &MainMenu::OnSquadClick);
    v.operation("OnInventryClick", &MainMenu::OnInventryClick);
    v.operation("OnShopClick", &MainMenu::OnShopClick);
    v.operation("Claim2Gold", &MainMenu::Claim2Gold);
    v.operation("Claim1Gold", &MainMenu::Claim1Gold);
    v.operation("Clam1Fuel", &MainMenu::Clam1Fuel);
    v.operation("OnClaimPrizeDailyRewards", &MainMenu::OnClaimPrizeDailyRewards);
    v.operation("onRewardedVideoCompleted", &MainMenu::onRewardedVideoCompleted);
    v.operation("RewardedBtnClick", &MainMenu::RewardedBtnClick);
    v.operation("MoreFunBtn", &MainMenu::MoreFunBtn);
    v.operation("RateUsBtn", &MainMenu::RateUsBtn);
    v.operation("PrivacyPolicyBtn", &MainMenu::PrivacyPolicyBtn);
    v.operation("DisableSound", &MainMenu::DisableSound);
    v.operation("EnableSound", &MainMenu::EnableSound);
    v.operation("Exit", &MainMenu::Exit);
    v.operation("SetUserConsentPersonalized", &MainMenu::SetUserConsentPersonalized);
    v.operation("SetUserConsentRandom", &MainMenu::SetUserConsentRandom);
    v.operation("setPriceAndGold", &MainMenu::setPriceAndGold);
}

void MainMenu::onCreated() {
    // The first hub keeps the place: a second one created while it is set changes nothing, and
    // onDestroy clears it only for the hub that holds it.
    if (!instence) instence = this;
}

// The labels follow every payout and purchase announced while the hub is open.
void MainMenu::onEnable() {
    setPriceAndGold();
    sound_.lookUp(engine());
    // An id of 0 means not subscribed, so enabling twice in a row does not register a second
    // callback.
    if (valueSubscription_ == 0) {
        // The callback keeps a Ref and tests it at every call instead of capturing a raw this,
        // which could dangle if the hub were gone.
        engine::Ref<MainMenu> self(this);
        valueSubscription_ = Data::SubscribeOnUpdateValue([self] {
            if (MainMenu* menu = self.get()) menu->setPriceAndGold();
        });
    }
    if (dailySubscription_ == 0) {
        engine::Ref<MainMenu> self(this);
        dailySubscription_ = engine::RewardClaims::subscribe(engine::RewardKind::Daily, [self](int day) {
            if (MainMenu* menu = self.get()) menu->OnClaimPrizeDailyRewards(day);
        });
    }
    applySound();
}

void MainMenu::onDisable() { unsubscribe(); }

void MainMenu::onDestroy() {
    unsubscribe();
    if (instence.get() == this) instence = nullptr;
}

// Called from both onDisable and onDestroy. Setting the ids back to 0 makes the second call
// harmless and lets the next onEnable subscribe again.
void MainMenu::unsubscribe() {
    if (valueSubscription_ != 0) Data::UnsubscribeOnUpdateValue(valueSubscription_);
    if (dailySubscription_ != 0) engine::RewardClaims::unsubscribe(dailySubscription_);
    valueSubscription_ = 0;
    dailySubscription_ = 0;
}

void MainMenu::onStart() {
    // Time scale and audio pause belong to the engine rather than to this component, so values
    // left by an earlier screen are overridden here.
    engine().time().setTimeScale(1.0f);
    engine().service<engine::AudioSystem>().setPaused(false);
    // First-time stays 0 until answerConsent writes 1, so leaving the question unanswered brings
    // the panel back at the next start.
    if (engine::GameObject* panel = PrivacyPanal.get())
        panel->setActive(PlayerPrefManager::GetFirstTime() == 0);
    setPriceAndGold();
}

// Reads the profile afresh on each call, so it can be repeated at will and callers pass no
// amounts. Empty label entries are skipped.
void MainMenu::setPriceAndGold() {
    const std::string goldText = std::to_string(PlayerPrefManager::GetGold());
    const std::string moneyText = std::to_string(PlayerPrefManager::GetMoney());
    const std::string name = PlayerPrefManager::GetName();
    for (const auto& label : gold)
        if (label) label->text = goldText;
    for (const auto& label : money)
        if (label) label->text = moneyText;
    for (const auto& label : Nametext)
        if (label) label->text = name;
}

// The switch takes effect at once, on the volume and on which sound button shows.
void MainMenu::applySound() {
    applySoundSwitch(engine());
    // The stored value runs backwards: 0 is on and anything else is off. With 0, OnSound is hidden
    // and OffSound shown; with 1 it is the other way round.
    const bool on = PlayerPrefManager::GetBgMusic() == 0;
    if (engine::GameObject* button = OnSound.get()) button->setActive(!on);
    if (engine::GameObject* button = OffSound.get()) button->setActive(on);
}

void MainMenu::Episod() {
    sound_.playButton();
    trigger(MissionOne.get(), "Play");
    menus::loadBehind(*this, loading.get(), kLevelSelect);
}

// The episode is written whatever the index, as the level selection reads it next.
void MainMenu::SetObjective(int i) {
    PlayerPrefManager::SetEpisod(0);
    // The index picks only the text, not the episode. With three texts, 0 to 2 are accepted, while
    // -1 and 3 are logged and leave the label as it was.
    if (i < 0 || i >= static_cast<int>(MissionDisply.size())) {
        engine().log().write("SetObjective: no mission text " + std::to_string(i));
        return;
    }
    if (engine::Text* label = Objective.get()) label->text = MissionDisply[static_cast<std::size_t>(i)];
}

// The panel is asked for even when Button is null, as trigger just returns in that case.
void MainMenu::LockMission(engine::GameObject* Button) {
    trigger(Button, "Play");
    menus::showPanel(*this, MissionPanal.get());
}

void MainMenu::Onpanal(engine::GameObject* go) { menus::showPanel(*this, go); }
void MainMenu::OffPanal(engine::GameObject* go) { menus::hidePanel(*this, go); }

void MainMenu::OnWeaponClick() { openScreen(kGunSelection); }
void MainMenu::OnSquadClick() { openScreen(kSquadSelection); }
void MainMenu::OnInventryClick() { openScreen(kInventry); }
void MainMenu::OnShopClick() { openScreen(kShop); }

// A screen added to openScreen without a line here falls through to the general sentence at the
// end.
std::string MainMenu::comingText(const std::string& scene) {
    if (scene == kGunSelection) return "The gun showroom opens with the armoury";
    if (scene == kSquadSelection) return "Your squad reports for duty with the armoury";
    if (scene == kInventry) return "The inventory opens with the armoury";
    if (scene == kShop) return "The shop opens with the armoury";
    return "That screen is not open yet";
}

void MainMenu::openScreen(const std::string& scene) {
    sound_.playButton();
    // A negative index means the scene is not in the build order. Adding it there is enough to
    // turn the notice into a load; with no notice set, the press only clicks.
    if (engine().scenes().indexOf(scene) >= 0) {
        menus::loadBehind(*this, loading.get(), scene);
        return;
    }
    if (MenuNotice* line = notice.get()) line->Show(comingText(scene));
}

// The spin wheel pays its own prize once; pressing these only shows what the profile holds.
void MainMenu::Claim2Gold() {
    sound_.playButton();
    setPriceAndGold();
}

void MainMenu::Claim1Gold() {
    sound_.playButton();
    setPriceAndGold();
}

void MainMenu::Clam1Fuel() {
    sound_.playButton();
    setPriceAndGold();
}

// The daily-reward holder pays the prize on whichever screen it is claimed; the hub shows the result.
void MainMenu::OnClaimPrizeDailyRewards(int /*day*/) {
    setPriceAndGold();
    DailyRewad::isRewarBoxActive = true;
}

void MainMenu::onRewardedVideoCompleted() {
    {
        // Gold and money are committed as one payout: 10 gold and 2000 money become 15 and 3000.
        // The block ends the transaction before listeners are told, so they read the finished
        // amounts.
        engine::PrefTransaction payout(engine().prefs(), engine::PrefDurability::Synced);
        PlayerPrefManager::SetGold(saturatingAdd(PlayerPrefManager::GetGold(), 5));
        PlayerPrefManager::SetMoney(saturatingAdd(PlayerPrefManager::GetMoney(), 1000));
        payout.commit();
    }
    // The hub's own labels refresh through its subscription. A disabled hub misses this call but
    // reads the profile again in onEnable.
    Data::RaiseOnUpdateValue();
}

void MainMenu::RewardedBtnClick() { sound_.playButton(); }
void MainMenu::MoreFunBtn() { sound_.playButton(); }
void MainMenu::RateUsBtn() {
    sound_.playButton();
    menus::openLink(engine(), menus::Link::StoreListing);
}

void MainMenu::PrivacyPolicyBtn() {
    sound_.playButton();
    menus::openLink(engine(), menus::Link::PrivacyPolicy);
}

// The click goes first, while the sound is still on.
void MainMenu::DisableSound() {
    sound_.playButton();
    // The switch must be set before applySound, which takes no argument and reads the stored value
    // back.
    setSoundSwitch(engine(), 1);
    applySound();
}

void MainMenu::EnableSound() {
    sound_.playButton();
    setSoundSwitch(engine(), 0);
    applySound();
}

void MainMenu::Exit() {
    sound_.playButton();
    engine().quit();
}

void MainMenu::SetUserConsentPersonalized() { answerConsent(kConsentPersonalised); }
void MainMenu::SetUserConsentRandom() { answerConsent(kConsentNotPersonalised); }

// The answer and the question's end land together, so a crash cannot leave the question answered
// with no answer kept.
void MainMenu::answerConsent(int answer) {
    sound_.playButton();
    {
        engine::PrefTransaction record(engine().prefs(), engine::PrefDurability::Synced);
        engine().prefs().setInt("AdConsent", answer);
        // This is the value onStart tests, so once it is stored the panel stays closed on later
        // starts.
        PlayerPrefManager::SetFirstTime(1);
        record.commit();
    }
    menus::hidePanel(*this, PrivacyPanal.get());
}
