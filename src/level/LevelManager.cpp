/*
 * Runs a level from activation to payout. On creation it takes the level index from the session or
 * from StartLevel; on start it activates that table entry and begins a one-second timer.
 * OnLevelCheck decides the result from the objectives left and the session's GameStatus, then
 * starts a delayed sequence that shows a first result panel and, two seconds later, a second one
 * together with the payout. Pause and help both stop the time scale, so closing one looks at the
 * other's flag before time runs again.
 */
#include "level/LevelManager.h"

#include <cstdlib>

#include "level/MissionComplete.h"
#include "missions/OnEnableAndDisableCutScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/LoadingScreenLoader.h"
#include "platform/packages/ShooterInput.h"
#include "profile/Data.h"
#include "profile/GameManager.h"
#include "profile/PlayerPrefManager.h"
#include "profile/Saturating.h"

using engine::field;
using engine::Need;

engine::Ref<LevelManager> LevelManager::_instance;
// Set when the first result panel is due; from then on TogglePause and ZoomButton do nothing.
bool LevelManager::LevelEnd = false;
bool LevelManager::caution = false;
bool LevelManager::enableCrossHair = false;

// These values match the initialisers above, so a new static member needs a line in both places.
void LevelManager::resetClassWideState() {
    _instance = nullptr;
    LevelEnd = false;
    caution = false;
    enableCrossHair = false;
}

namespace {

const engine::ClassWideState::Owner kClassWideState(&LevelManager::resetClassWideState);

// The status is compared as text, and DeadTriiger and GameFailedCaller write this same word when
// there is no manager, so the spelling has to agree in all three.
const char* const kLoose = "Loose";
const char* const kWin = "Win";
const char* const kLevelSelect = "3 - LevelSelect";
const char* const kMainMenu = "2 - MainMenu";
constexpr float kNoticeSeconds = 3.0f;
constexpr float kHeadShotBadgeSeconds = 1.5f;
constexpr float kSecondPanelDelay = 2.0f;
const glm::vec4 kCountDownColour{1.0f, 0.0f, 0.0f, 1.0f};

// Accepts an empty reference and does nothing with it, so callers can pass optional panels without
// testing them.
void show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}

template <class T>
void showOwner(const engine::Ref<T>& component, bool on) {
    if (T* c = component.get()) c->gameObject().setActive(on);
}

// Two digits with the sign in front, the way the timer has always shown a
// negative second ("00:-01").
std::string twoDigits(int value) {
    const int magnitude = std::abs(value);
    // Pads to two digits but does not cut longer numbers: 7 gives "07", and a timer of 6000
    // seconds shows "100:00".
    std::string digits = magnitude < 10 ? "0" + std::to_string(magnitude) : std::to_string(magnitude);
    return value < 0 ? "-" + digits : digits;
}

std::string text(int value) { return std::to_string(value); }

bool lost() { return GameManager::Instance().GameStatus == kLoose; }

// A negative index is taken to mean that the build has no such scene; the buttons that leave the
// level ask this first.
bool built(engine::Engine& engine, const char* sceneName) { return engine.scenes().indexOf(sceneName) >= 0; }

// There is no default case, so a compiler that checks enum switches can point out a new cause that
// has no sentence. None leaves the switch and gives an empty text.
const char* sentence(LossCause cause) {
    switch (cause) {
        case LossCause::TimeUp:
            return "Time ran out";
        case LossCause::ProtectedKilled:
            return "Someone you had to protect was killed";
        case LossCause::TargetEscaped:
            return "A target got away";
        case LossCause::None:
            break;
    }
    return "";
}

}  // namespace

void Level_Data::reflect(engine::FieldVisitor& v) {
    field(v, "LevelObject", LevelObject);
    field(v, "Player", Player);
    field(v, "Objective", Objective, engine::within(0, 1000));
    field(v, "isTimeBased", isTimeBased);
    field(v, "LevelTime", LevelTime, engine::kSeconds);
    field(v, "gold", gold, engine::within(0, 1000000));
    field(v, "Money", Money, engine::within(0, 1000000));
    field(v, "ObjectiveText", ObjectiveText);
}

void Game_Dialogues::reflect(engine::FieldVisitor& v) {
    field(v, "InputPanal", InputPanal);
    field(v, "LevelCompleteFirst", LevelCompleteFirst);
    field(v, "LevelCompleteSecond", LevelCompleteSecond);
    field(v, "LevelCompleteFX", LevelCompleteFX, Need::Optional);
    field(v, "RankParticleEffetcParrent", RankParticleEffetcParrent, Need::Optional);
    field(v, "RankParticleEffetcChild", RankParticleEffetcChild, Need::Optional);
    field(v, "LevelFailedFirst", LevelFailedFirst);
    field(v, "LevelFailedSecond", LevelFailedSecond);
    field(v, "LevelCompleteButton", LevelCompleteButton);
    field(v, "LevelFailedButton", LevelFailedButton);
    field(v, "LevelPausePanal", LevelPausePanal);
    field(v, "InstructionPanal", InstructionPanal, Need::Optional);
    field(v, "LoadingScreen", LoadingScreen);
    field(v, "Timer", Timer, Need::Optional);
    field(v, "Timer_txt", Timer_txt);
}

void SFX_Objects::reflect(engine::FieldVisitor& v) {
    field(v, "Background_SFX", Background_SFX);
    field(v, "LevelCompleteSFX", LevelCompleteSFX);
    field(v, "LevelFailedSFX", LevelFailedSFX);
    field(v, "HeadShootSFX", HeadShootSFX);
    field(v, "ImpactSFX", ImpactSFX);
    field(v, "CoundDownSFX", CoundDownSFX);
    field(v, "ButtonPress", ButtonPress, Need::Optional);
}

void LevelManager::reflect(engine::FieldVisitor& v) {
    reflectFields(v);
    reflectOperations(v);
}

void LevelManager::reflectFields(engine::FieldVisitor& v) {
    field(v, "SFX_Elements", SFX_Elements);
    // Has to come before StartLevel, whose upper limit is computed from the size of this table at
    // the time of that call.
    field(v, "Levels", Levels, engine::atLeast(1));
    field(v, "Game_Elements", Game_Elements);
    // Counted from 1 in the level table.
    field(v, "StartLevel", StartLevel, engine::within(1, static_cast<double>(Levels.size())));
    field(v, "LevelTime", LevelTime, engine::kSeconds);
    field(v, "CurrentGun", CurrentGun, engine::within(0, 1000));
    field(v, "Objectives", Objectives, engine::within(0, 1000));
    field(v, "zoom_Max_Value", zoom_Max_Value, engine::within(0, 1000));
    field(v, "zoomSlider", zoomSlider);
    field(v, "zoomButton", zoomButton);
    field(v, "reloadButton", reloadButton);
    field(v, "ScopImage", ScopImage);
    field(v, "HeadShootImage", HeadShootImage);
    field(v, "MoneyReaward", MoneyReaward);
    field(v, "cautionImage", cautionImage);
    field(v, "gold", gold);
    field(v, "money", money);
    field(v, "earnedMoney", earnedMoney);
    field(v, "notBuiltNotice", notBuiltNotice, Need::Optional);
    field(v, "objectiveLabel", objectiveLabel, Need::Optional);
    field(v, "lossReason", lossReason);
    field(v, "FXAudioSource", FXAudioSource, Need::Optional);
    field(v, "goldRank", goldRank, Need::Optional);
    field(v, "silverRank", silverRank, Need::Optional);
    field(v, "brownRank", brownRank, Need::Optional);
    field(v, "EnableSound", EnableSound);
    field(v, "fireButton", fireButton, Need::Optional);
    field(v, "holdButton", holdButton, Need::Optional);
    field(v, "isTimerEnabled", isTimerEnabled);
    field(v, "player", player, Need::Optional);
}

void LevelManager::reflectOperations(engine::FieldVisitor& v) {
    v.operation("OnLevelCheck", &LevelManager::OnLevelCheck);
    v.operation("ZoomButton", &LevelManager::ZoomButton);
    v.operation("PauseGame", &LevelManager::PauseGame);
    v.operation("ResumeGame", &LevelManager::ResumeGame);
    v.operation("TogglePause", &LevelManager::TogglePause);
    v.operation("RetryLevel", &LevelManager::RetryLevel);
    v.operation("NextLevelNew", &LevelManager::NextLevelNew);
    v.operation("LevelCompleteMianMenu", &LevelManager::LevelCompleteMianMenu);
    v.operation("MainMenu", &LevelManager::MainMenu);
    v.operation("ShowInstruction", &LevelManager::ShowInstruction);
    v.operation("HideInstruction", &LevelManager::HideInstruction);
    v.operation("ToggleInstruction", &LevelManager::ToggleInstruction);
    v.operation("setPriceAndGold", &LevelManager::setPriceAndGold);
    v.operation("ZoomSlider", &LevelManager::ZoomSlider);
    v.operation("DisableZoomingScopeImage", &LevelManager::DisableZoomingScopeImage);
    v.operation("EnableZoomButton", &LevelManager::EnableZoomButton);
    v.operation("HeadShot", &LevelManager::HeadShot);
    v.operation("DisableHeadShot", &LevelManager::DisableHeadShot);
    v.operation("caustionimageCheck", &LevelManager::caustionimageCheck);
}

void LevelManager::onCreated() {
    // The first manager keeps the shared reference; a later one asks for its own object to be
    // destroyed.
    if (!_instance)
        _instance = this;
    else
        engine().destroy(gameObject());
    GameManager& session = GameManager::Instance();
    // Status 1 means the level was chosen beforehand, so the session's zero-based index is kept.
    // Otherwise Current becomes StartLevel, which counts from 1, and playedIndex therefore does
    // not use Current in that case.
    if (session.SessionStatus != 1) session.CurrentLevel = StartLevel;
    Current = session.CurrentLevel;
    PlayerPrefManager::SetGun(CurrentGun);
    // The previous level may have been left while paused, with the scale at zero; without this
    // line the new one could start frozen.
    engine().time().setTimeScale(1.0f);
    OnEnableAndDisableCutScene::IsFirst = false;
    OnEnableAndDisableCutScene::IsCompanionFirst = false;
}

void LevelManager::onEnable() {
    show(Game_Elements.LevelPausePanal, false);
    show(Game_Elements.InstructionPanal, false);
    buttonSound.lookUp(engine());
    setPriceAndGold();
}

void LevelManager::onStart() {
    LevelEnd = false;
    show(Game_Elements.LevelCompleteSecond, false);
    show(Game_Elements.LevelCompleteButton, false);
    show(Game_Elements.LevelCompleteFirst, false);
    // A leftover "Loose" would keep the timer from counting and make the next check with
    // objectives left end the level as failed.
    GameManager::Instance().GameStatus.clear();
    // Has to precede the music: Background_SFX is empty until this lookup has filled it.
    takeSounds();
    if (Background_SFX) Background_SFX->Play();
    // Earnings are counted for one attempt. Both payouts add this total to the player's money, so
    // an amount left from before would be paid a second time.
    PlayerPrefManager::SetEarnMoney(0);
    setUpScope();
    ActivateLevel();
    for (const auto& panel : Game_Elements.InputPanal) show(panel, true);
    // The first tick comes after one second, so the starting time is not reduced at once.
    // OnLevelStatus ends the repetition with cancelInvoke.
    invokeRepeating([this] { GameTimer(); }, 1.0f, 1.0f);
}

// The notice runs on the unscaled clock: it is also asked for from the pause panel. Only the
// latest showing hides it.
engine::Task LevelManager::hideNoticeLater(int shown) {
    co_await engine::WaitSeconds{kNoticeSeconds, engine::Clock::Unscaled};
    // Example: if the notice is asked for twice, one second apart, the counter stands at 2 when
    // the first wait ends; that wait carries 1 and leaves the notice up for the second one to
    // hide.
    if (shown == noticesShown_) show(notBuiltNotice, false);
}

// The result is null when a source is unset or its object carries no CheckSound, which is why the
// Play calls test their reference first. Stopping goes through the audio sources instead.
void LevelManager::takeSounds() {
    auto take = [](const engine::Ref<engine::AudioSource>& source) -> engine::Ref<CheckSound> {
        return source ? source->gameObject().getComponent<CheckSound>() : nullptr;
    };
    Background_SFX = take(SFX_Elements.Background_SFX);
    LevelCompleteSFX = take(SFX_Elements.LevelCompleteSFX);
    LevelFailedSFX = take(SFX_Elements.LevelFailedSFX);
    HeadShootSFX = take(SFX_Elements.HeadShootSFX);
    ImpactSFX = take(SFX_Elements.ImpactSFX);
    CoundDownSFX = take(SFX_Elements.CoundDownSFX);
}

void LevelManager::setUpScope() {
    if (zoomSlider) zoomSlider->setMaxValue(static_cast<float>(zoom_Max_Value));
    showOwner(zoomSlider, false);
    showOwner(ScopImage, false);
    show(zoomButton, true);
    show(reloadButton, true);
    // ZoomButton flips this flag to decide what to show, so it has to agree with the slider and
    // scope image hidden above.
    ZoomButtonCheck = false;
}

// Gives null for an index outside the table, an empty table included, so callers have to test the
// result. The pointer refers into Levels and holds only as long as the vector is not resized.
Level_Data* LevelManager::entry(int index) {
    // The negative case is tested before the cast below, which would turn -1 into a huge unsigned
    // index.
    if (index < 0 || index >= static_cast<int>(Levels.size())) return nullptr;
    return &Levels[static_cast<std::size_t>(index)];
}

// An episode may span several scenes, so the episode's level number is not this table's index:
// the selection hands the entry over in the session.
int LevelManager::playedIndex() const {
    // The session counts from 0 and StartLevel from 1: a session level of 2 and a StartLevel of 3
    // both lead to table index 2.
    if (GameManager::Instance().SessionStatus == 1) return Current;
    return StartLevel - 1;
}

void LevelManager::ActivateLevel() {
    const bool fromSelection = GameManager::Instance().SessionStatus == 1;
    Level_Data* level = entry(playedIndex());
    // With no entry, Objectives and LevelTime keep the values they already had, and the cross-hair
    // is not switched on here.
    if (!level) {
        engine().log().write("Level index outside the level table; nothing activated");
        return;
    }
    show(level->LevelObject, true);
    show(level->Player, true);
    Objectives = level->Objective;
    if (objectiveLabel && !level->ObjectiveText.empty()) objectiveLabel->text = level->ObjectiveText;
    // Also for a scene opened by itself: otherwise no cross-hair shows until a pause is resumed.
    enableCrossHair = true;
    // A level chosen beforehand keeps the LevelTime the manager already has; only a scene opened
    // by itself takes the time from the table.
    if (!fromSelection) LevelTime = level->LevelTime;
}

// Counts down first and then shows the result, so 61 is shown as "01:00" on the next tick. The
// count stands still once the level is lost or no objectives are left.
void LevelManager::GameTimer() {
    GameManager& session = GameManager::Instance();
    // Zero still counts down: a level that starts at 0 goes to -1 on its first tick and stays
    // there, which shows "00:-01" and does not reach the time-up branch. Time-up needs an exact 0,
    // so starting times have to be whole seconds.
    if (LevelTime >= 0.0f && session.GameStatus != kLoose && Objectives > 0) LevelTime -= 1.0f;
    const int t = static_cast<int>(LevelTime);
    engine::Text* label = Game_Elements.Timer_txt.get();
    if (label) label->text = twoDigits(t / 60) + ":" + twoDigits(t % 60);
    // Covers the ticks from 15 down to 1; zero is left to the branch below, which ends the level.
    if (LevelTime > 0.0f && LevelTime <= 15.0f) {
        if (label) label->color = kCountDownColour;
        if (CoundDownSFX) CoundDownSFX->Play();
    } else if (LevelTime == 0.0f && session.GameStatus != kLoose && Objectives > 0) {
        if (SFX_Elements.CoundDownSFX) SFX_Elements.CoundDownSFX->Stop();
        reportLoss(LossCause::TimeUp);
    }
}

void LevelManager::reportLoss(LossCause cause) {
    GameManager& session = GameManager::Instance();
    // Tested before the status is written, so the first loss keeps its cause when another report
    // follows it.
    if (session.GameStatus != kLoose) lossCause_ = cause;
    session.GameStatus = kLoose;
    OnLevelCheck();
}

// No objectives left and no loss gives a win; objectives left together with "Loose" gives a
// failure. The other two combinations return early and change nothing, so a check in the middle of
// play has no effect.
void LevelManager::OnLevelCheck() {
    GameManager& session = GameManager::Instance();
    engine::Ref<CheckSound> jingle;
    if (Objectives <= 0) {
        if (session.GameStatus == kLoose) return;
        session.GameStatus = kWin;
        jingle = LevelCompleteSFX;
    } else {
        if (session.GameStatus != kLoose) return;
        jingle = LevelFailedSFX;
    }
    // Help left open would hold the time and the sound, and show through the results.
    decided_ = true;
    HideInstruction();
    if (SFX_Elements.Background_SFX) SFX_Elements.Background_SFX->Stop();
    StopAllSounds();
    // Played after StopAllSounds, which would otherwise silence the jingle together with the rest.
    if (jingle) jingle->Play();
    stopRigInput();
    startSequence(OnLevelStatus());
}

engine::Task LevelManager::OnLevelStatus() {
    co_await engine::WaitSeconds{1.0f};
    // Ends the timer and a pending badge hide. It has to run before the end methods below, because
    // they schedule the second panel with invoke and a later cancel would drop it.
    cancelInvoke();
    // The timer keeps ticking during the one-second wait, so it may have started the countdown
    // sound again after the sounds were stopped.
    if (SFX_Elements.CoundDownSFX) SFX_Elements.CoundDownSFX->Stop();
    closeScopeDisplay();
    enableCrossHair = false;
    // The delayed hide that HeadShot scheduled may just have been cancelled, so the badge is taken
    // down directly.
    DisableHeadShot();
    if (lost())
        EndFailed();
    else
        EndCompleted();
}

void LevelManager::EndFailed() {
    LevelEnd = true;
    show(Game_Elements.LevelFailedSecond, true);
    show(Game_Elements.LevelFailedButton, true);
    hideInputPanels();
    hidePlayedLevel();
    // Both objects are off again before this method returns; they come back with the delayed call
    // at the end.
    show(Game_Elements.LevelFailedSecond, false);
    show(Game_Elements.LevelFailedButton, false);
    // The sentence is filled in before the first panel opens, so the panel does not appear with an
    // old text.
    tellLossCause();
    show(Game_Elements.LevelFailedFirst, true);
    if (ImpactSFX) ImpactSFX->Play();
    invoke([this] { EnableSecondLevalFailedPanal(); }, kSecondPanelDelay);
}

void LevelManager::EndCompleted() {
    // Progress is stored right away, whereas the reward is paid only when the second panel opens.
    recordFirstCompletion();
    hideInputPanels();
    hidePlayedLevel();
    LevelEnd = true;
    show(Game_Elements.LevelCompleteSecond, false);
    show(Game_Elements.LevelCompleteButton, false);
    show(Game_Elements.LevelCompleteFirst, true);
    if (ImpactSFX) ImpactSFX->Play();
    invoke([this] { EnableSecondCompletePanal(); }, kSecondPanelDelay);
}

// The rig stays, stopped, so its camera keeps showing the world behind the result panels.
void LevelManager::hidePlayedLevel() {
    if (Level_Data* level = entry(playedIndex())) show(level->LevelObject, false);
}

void LevelManager::tellLossCause() {
    for (const auto& label : lossReason)
        if (label) label->text = sentence(lossCause_);
}

// Stores stars and progress only for the next level not yet completed. With four levels completed,
// finishing index 4 is recorded and raises the count to 5; replaying index 2, or index 4 again,
// changes nothing.
void LevelManager::recordFirstCompletion() {
    const int episodes = PlayerPrefManager::GetEpisodLength();
    const int current = PlayerPrefManager::GetEpisod();
    // The body acts only when e equals the current episode, so an episode number outside the range
    // records nothing.
    for (int e = 0; e < episodes; ++e) {
        if (e != current) continue;
        const std::string ep = text(e);
        const int n = PlayerPrefManager::GetCurrentLevel(ep);
        if (n >= PlayerPrefManager::GetCurrentEpLevelLength(ep) ||
            n != PlayerPrefManager::GetCompletedLevel())
            continue;
        // Index 0 earns three stars and later levels two; the same number is added to the
        // episode's skull count.
        const int stars = n == 0 ? 3 : 2;
        // The star, skull and completed-level writes belong to one transaction, so they are meant
        // to change together; a new related write goes before the commit.
        engine::PrefTransaction record(engine().prefs(), engine::PrefDurability::Synced);
        PlayerPrefManager::SetLevelStar(stars, ep, text(n));
        PlayerPrefManager::SetSkullCounting(saturatingAdd(PlayerPrefManager::GetSkullCounting(ep), stars),
                                            ep);
        PlayerPrefManager::SetCompletedLevel(saturatingAdd(PlayerPrefManager::GetCompletedLevel(), 1));
        record.commit();
        // Raised after the commit, so that listeners reading the preferences find the new
        // progress.
        Data::RaiseOnUpdateValue();
    }
}

void LevelManager::EnableSecondCompletePanal() {
    show(Game_Elements.LevelCompleteFirst, false);
    show(Game_Elements.LevelCompleteSecond, true);
    show(Game_Elements.LevelCompleteButton, true);
    PlayLevelCompleteFx();
}

void LevelManager::PlayLevelCompleteFx() {
    const bool fromSelection = GameManager::Instance().SessionStatus == 1;
    Level_Data* level = entry(playedIndex());
    int levelMoney = PlayerPrefManager::GetCurrentLevelMoney();
    int levelGold = PlayerPrefManager::GetCurrentLevelGold();
    // A chosen level has its reward in the preferences already; a scene opened by itself takes it
    // from the table, or pays nothing when the entry is missing.
    if (!fromSelection) {
        levelMoney = level ? level->Money : 0;
        levelGold = level ? level->gold : 0;
    }
    if (level) show(level->LevelObject, false);
    engine::PrefTransaction payout(engine().prefs(), engine::PrefDurability::Synced);
    // The level's money is added to what was earned during play, and the sum is what goes to the
    // player. With 150 earned, a reward of 500 and 1000 owned, the earned total becomes 650 and
    // the balance 1650.
    PlayerPrefManager::SetEarnMoney(saturatingAdd(PlayerPrefManager::GetEarnMoney(), levelMoney));
    PlayerPrefManager::SetGold(saturatingAdd(PlayerPrefManager::GetGold(), levelGold));
    const int paidMoney = PlayerPrefManager::GetEarnMoney();
    PlayerPrefManager::SetMoney(saturatingAdd(PlayerPrefManager::GetMoney(), paidMoney));
    payout.commit();
    Data::RaiseOnUpdateValue();
    // The labels read the stored totals, so they are refreshed after the payout has been
    // committed.
    setPriceAndGold();
    presentReward(levelGold, paidMoney);
}

void LevelManager::presentReward(int paidGold, int paidMoney) {
    if (MissionComplete* reward = MissionComplete::missionComplete.get()) reward->play(paidGold, paidMoney);
}

void LevelManager::EnableSecondLevalFailedPanal() {
    show(Game_Elements.LevelFailedFirst, false);
    show(Game_Elements.LevelFailedSecond, true);
    show(Game_Elements.LevelFailedButton, true);
    PlayLevelFailedFx();
}

// A loss still pays what was earned during play, but neither the level's money nor its gold: 150
// earned adds 150 to the balance and shows "+150".
void LevelManager::PlayLevelFailedFx() {
    if (Level_Data* level = entry(playedIndex())) show(level->LevelObject, false);
    const int earned = PlayerPrefManager::GetEarnMoney();
    engine::PrefTransaction payout(engine().prefs(), engine::PrefDurability::Synced);
    PlayerPrefManager::SetMoney(saturatingAdd(PlayerPrefManager::GetMoney(), earned));
    payout.commit();
    Data::RaiseOnUpdateValue();
    setPriceAndGold();
    for (const auto& label : earnedMoney)
        if (label) label->text = "+" + text(earned);
}

// Stops the time but leaves the pause panel alone; TogglePause is the one that shows or hides it
// to match paused_.
void LevelManager::PauseGame() {
    playButton();
    paused_ = true;
    enableCrossHair = false;
    engine().time().setTimeScale(0.0f);
}

void LevelManager::ResumeGame() {
    playButton();
    paused_ = false;
    enableCrossHair = true;
    // If the instructions are still open, time stays at zero until HideInstruction lets it run.
    engine().time().setTimeScale(instructionsHold_ ? 0.0f : 1.0f);
}

void LevelManager::TogglePause() {
    if (LevelEnd) return;
    if (paused_)
        ResumeGame();
    else
        PauseGame();
    // Read after the branch above has changed the flag, so the panel follows the new state.
    show(Game_Elements.LevelPausePanal, paused_);
}

void LevelManager::RetryLevel() {
    playButton();
    if (!built(engine(), kLevelSelect)) {
        reloadLevel();
        return;
    }
    // The selection opens on the level just played, whatever the profile holds, so retrying never
    // leaves the player on the result screen.
    leaveTo(kLevelSelect);
}

void LevelManager::NextLevelNew() {
    playButton();
    if (!built(engine(), kLevelSelect)) {
        playNextInTable();
        return;
    }
    // The episode's own length counts, not this scene's table: after its last level the
    // selection opens on that level again.
    const int e = PlayerPrefManager::GetEpisod();
    const int n = PlayerPrefManager::GetCurrentLevel(text(e));
    // In an episode of 10 levels, n = 8 moves the stored level to 9, while n = 9 fails the test 10
    // < 10 and stays as it is.
    if (e >= 0 && e < PlayerPrefManager::GetEpisodLength() && n >= 0 &&
        n + 1 < PlayerPrefManager::GetCurrentEpLevelLength(text(e)))
        PlayerPrefManager::SetCurrentLevel(n + 1, text(e));
    leaveTo(kLevelSelect);
}

void LevelManager::LevelCompleteMianMenu() {
    playButton();
    if (!built(engine(), kMainMenu)) {
        showNotBuilt();
        return;
    }
    // Unlike MainMenu, this sets the status that onCreated reads as a level chosen beforehand.
    GameManager::Instance().SessionStatus = 1;
    leaveTo(kMainMenu);
}

void LevelManager::MainMenu() {
    playButton();
    if (!built(engine(), kMainMenu)) {
        showNotBuilt();
        return;
    }
    leaveTo(kMainMenu);
}

// Does not test the scene itself: callers have to make sure with built that it exists before the
// panels are hidden.
void LevelManager::leaveTo(const std::string& sceneName) {
    hideInputPanels();
    show(Game_Elements.LoadingScreen, true);
    engine::LoadingScreenLoader::LoadScene(sceneName);
}

void LevelManager::reloadLevel() {
    const int scene = engine().scenes().activeIndex();
    // Returns before anything is hidden, so the result panel and its buttons stay usable when the
    // scene cannot be loaded again.
    if (scene < 0) {
        engine().log().write("The open level is not a scene of the build order; it cannot be reloaded");
        return;
    }
    hideInputPanels();
    show(Game_Elements.LoadingScreen, true);
    engine().scenes().load(scene);
}

// Without the level selection, the next entry of this scene's table is played the way the
// selection would start it.
void LevelManager::playNextInTable() {
    const int next = playedIndex() + 1;
    const Level_Data* level = entry(next);
    if (!level) {
        showNotBuilt();
        return;
    }
    // The reward is stored as well as the index, because with SessionStatus 1 PlayLevelCompleteFx
    // reads gold and money from the preferences and not from the table.
    PlayerPrefManager::SetCurrentLevel(next, text(PlayerPrefManager::GetEpisod()));
    PlayerPrefManager::SetCurrentLevelGold(level->gold);
    PlayerPrefManager::SetCurrentLevelMoney(level->Money);
    GameManager& session = GameManager::Instance();
    // Without this status the reloaded manager would put StartLevel back and play the same entry
    // again. CurrentLevel carries the zero-based table index.
    session.SessionStatus = 1;
    session.CurrentLevel = next;
    reloadLevel();
}

void LevelManager::showNotBuilt() {
    show(notBuiltNotice, true);
    // The counter is raised before it is passed on, so this wait carries the newest number and
    // earlier waits no longer match.
    startSequence(hideNoticeLater(++noticesShown_));
}

void LevelManager::hideInputPanels() {
    for (const auto& panel : Game_Elements.InputPanal) show(panel, false);
}

// Help pauses wherever a level is played, and never opens over the results.
void LevelManager::ShowInstruction() {
    if (decided_ || instructionsHold_) return;
    instructionsHold_ = true;
    show(Game_Elements.InstructionPanal, true);
    engine().service<engine::AudioSystem>().setPaused(true);
    engine().time().setTimeScale(0.0f);
}

// Closing the instructions never ends a pause that is still on screen.
void LevelManager::HideInstruction() {
    // OnLevelCheck calls this whether help is open or not; the guard keeps such a call from
    // unpausing the audio and rewriting the time scale.
    if (!instructionsHold_) return;
    instructionsHold_ = false;
    show(Game_Elements.InstructionPanal, false);
    engine().service<engine::AudioSystem>().setPaused(false);
    engine().time().setTimeScale(paused_ ? 0.0f : 1.0f);
}

void LevelManager::ToggleInstruction() {
    if (instructionsHold_)
        HideInstruction();
    else
        ShowInstruction();
}

void LevelManager::setPriceAndGold() {
    // The gold list sets the length, and money labels are filled by the same index, so gold has to
    // be at least as long as money. A shorter money list is fine.
    for (std::size_t i = 0; i < gold.size(); ++i) {
        if (gold[i]) gold[i]->text = text(PlayerPrefManager::GetGold());
        if (i < money.size() && money[i]) money[i]->text = text(PlayerPrefManager::GetMoney());
    }
}

// Searches anew on each call and takes the first result, so no reference has to be kept up to
// date; null means that none was found.
engine::ShooterInput* LevelManager::shootingInput() const {
    const auto inputs = engine().findObjectsOfType<engine::ShooterInput>();
    return inputs.empty() ? nullptr : inputs.front();
}

void LevelManager::ZoomButton() {
    // The display stays closed over the result screens.
    if (LevelEnd) return;
    ZoomButtonCheck = !ZoomButtonCheck;
    showOwner(zoomSlider, ZoomButtonCheck);
    showOwner(ScopImage, ZoomButtonCheck);
    // Slider and shooter input both go back to zero on opening and on closing, so the two agree
    // when the next zoom begins.
    if (zoomSlider) zoomSlider->setValue(0.0f);
    if (engine::ShooterInput* input = shootingInput()) input->ZoomSlider(0);
}

void LevelManager::closeScopeDisplay() {
    ZoomButtonCheck = false;
    showOwner(zoomSlider, false);
    showOwner(ScopImage, false);
    if (zoomSlider) zoomSlider->setValue(0.0f);
    for (engine::ShooterInput* input : engine().findObjectsOfType<engine::ShooterInput>()) {
        // ToggleScope is called only on a gun that is scoped, since a toggle on an unscoped one
        // would open the scope over the results.
        if (engine::ScopeGun* gun = input->gun.get(); gun && gun->scoped()) gun->ToggleScope();
        input->ZoomSlider(0);
    }
}

// Disables the input components and leaves their objects active, which keeps the rig in the scene
// behind the result panels.
void LevelManager::stopRigInput() {
    for (engine::ShooterInput* input : engine().findObjectsOfType<engine::ShooterInput>())
        input->setEnabled(false);
}

void LevelManager::ZoomSlider() {
    if (!zoomSlider) return;
    // The cast drops the fraction, so a slider value of 3.9 reaches the input as 3.
    if (engine::ShooterInput* input = shootingInput())
        input->ZoomSlider(static_cast<int>(zoomSlider->value()));
}

// Also removes the zoom button, so the player cannot open the scope from it until EnableZoomButton
// or setUpScope shows it again.
void LevelManager::DisableZoomingScopeImage() {
    showOwner(zoomSlider, false);
    showOwner(ScopImage, false);
    show(zoomButton, false);
    ZoomButtonCheck = false;
}

void LevelManager::EnableZoomButton() { show(zoomButton, true); }

void LevelManager::HeadShot() {
    // A badge still up from an earlier hit is switched off first, so that showing it below is a
    // new activation.
    if (HeadShootImage && HeadShootImage->activeSelf()) show(HeadShootImage, false);
    if (MoneyReaward && MoneyReaward->activeSelf()) show(MoneyReaward, false);
    show(HeadShootImage, true);
    show(MoneyReaward, true);
    invoke([this] { DisableHeadShot(); }, kHeadShotBadgeSeconds);
}

void LevelManager::DisableHeadShot() {
    show(HeadShootImage, false);
    show(MoneyReaward, false);
}

void LevelManager::caustionimageCheck() { show(cautionImage, caution); }

void LevelManager::StopAllSounds() {
    allAudioSource = engine().findObjectsOfType<engine::AudioSource>();
    for (engine::AudioSource* source : allAudioSource) source->Stop();
}
