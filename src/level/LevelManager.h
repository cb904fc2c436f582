#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/packages/ScopeControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/ButtonSoundLookup.h"
#include "profile/CheckSound.h"

namespace engine {
class ShooterInput;
}

// One level of the scene's level table.
struct Level_Data {
    engine::Ref<engine::GameObject> LevelObject;
    engine::Ref<engine::GameObject> Player;
    int Objective = 0;
    bool isTimeBased = false;
    float LevelTime = 0.0f;
    int gold = 10;
    int Money = 50;
    // What the objective label says while this level plays; empty keeps the label's text.
    std::string ObjectiveText;

    void reflect(engine::FieldVisitor& v);
};

// The level's panels.
struct Game_Dialogues {
    std::vector<engine::Ref<engine::GameObject>> InputPanal;
    engine::Ref<engine::GameObject> LevelCompleteFirst;
    engine::Ref<engine::GameObject> LevelCompleteSecond;
    engine::Ref<engine::GameObject> LevelCompleteFX;
    engine::Ref<engine::GameObject> RankParticleEffetcParrent;
    engine::Ref<engine::GameObject> RankParticleEffetcChild;
    engine::Ref<engine::GameObject> LevelFailedFirst;
    engine::Ref<engine::GameObject> LevelFailedSecond;
    engine::Ref<engine::GameObject> LevelCompleteButton;
    engine::Ref<engine::GameObject> LevelFailedButton;
    engine::Ref<engine::GameObject> LevelPausePanal;
    engine::Ref<engine::GameObject> InstructionPanal;
    engine::Ref<engine::GameObject> LoadingScreen;
    engine::Ref<engine::GameObject> Timer;
    engine::Ref<engine::Text> Timer_txt;

    void reflect(engine::FieldVisitor& v);
};

// The level's audio sources.
struct SFX_Objects {
    engine::Ref<engine::AudioSource> Background_SFX;
    engine::Ref<engine::AudioSource> LevelCompleteSFX;
    engine::Ref<engine::AudioSource> LevelFailedSFX;
    engine::Ref<engine::AudioSource> HeadShootSFX;
    engine::Ref<engine::AudioSource> ImpactSFX;
    engine::Ref<engine::AudioSource> CoundDownSFX;
    engine::Ref<engine::AudioSource> ButtonPress;

    void reflect(engine::FieldVisitor& v);
};

// Why a level was lost, told on the failed panel.
enum class LossCause { None, TimeUp, ProtectedKilled, TargetEscaped };

// The referee of a level scene: activates the chosen level, runs its timer,
// decides win or loss, shows the result panels and pays the rewards.
class LevelManager : public engine::Component, public engine::ScopeControls {
    SNIPER_COMPONENT(LevelManager)

public:
    static engine::Ref<LevelManager> _instance;
    static bool LevelEnd;
    static bool caution;
    static bool enableCrossHair;
    // Puts the class-wide values back as a fresh launch finds them.
    static void resetClassWideState();

    engine::Ref<CheckSound> Background_SFX;
    engine::Ref<CheckSound> LevelCompleteSFX;
    engine::Ref<CheckSound> LevelFailedSFX;
    engine::Ref<CheckSound> HeadShootSFX;
    engine::Ref<CheckSound> ImpactSFX;
    engine::Ref<CheckSound> CoundDownSFX;
    SFX_Objects SFX_Elements;
    std::vector<Level_Data> Levels;
    Game_Dialogues Game_Elements;
    int StartLevel = 1;
    float LevelTime = 0.0f;
    int CurrentGun = 0;
    int Objectives = 0;
    int zoom_Max_Value = 4;
    engine::Ref<engine::Slider> zoomSlider;
    engine::Ref<engine::GameObject> zoomButton;
    engine::Ref<engine::GameObject> reloadButton;
    engine::Ref<engine::Image> ScopImage;
    engine::Ref<engine::GameObject> HeadShootImage;
    engine::Ref<engine::GameObject> MoneyReaward;
    engine::Ref<engine::GameObject> cautionImage;
    std::vector<engine::Ref<engine::Text>> gold;
    std::vector<engine::Ref<engine::Text>> money;
    // Show "+" and the money earned for kills once a failed level has paid it.
    std::vector<engine::Ref<engine::Text>> earnedMoney;
    // Shown for a few seconds when a button asks for a screen that is not built yet.
    engine::Ref<engine::GameObject> notBuiltNotice;
    // Takes the played level's ObjectiveText when the level starts.
    engine::Ref<engine::Text> objectiveLabel;
    // Tell why the level was lost once the failed panel shows.
    std::vector<engine::Ref<engine::Text>> lossReason;

    // Declared by the scenes, read by nothing.
    engine::Ref<engine::AudioSource> FXAudioSource;
    engine::Ref<engine::GameObject> goldRank;
    engine::Ref<engine::GameObject> silverRank;
    engine::Ref<engine::GameObject> brownRank;
    bool EnableSound = true;
    engine::Ref<engine::GameObject> fireButton;
    engine::Ref<engine::GameObject> holdButton;
    bool isTimerEnabled = false;
    engine::Ref<engine::GameObject> player;

    void reflect(engine::FieldVisitor& v) override;
    void onCreated() override;
    void onEnable() override;
    void onStart() override;

    void OnLevelCheck();
    // A loss reported with its cause: "Loose", the first cause kept, then OnLevelCheck.
    void reportLoss(LossCause cause);
    void ZoomButton() override;
    void PauseGame();
    void ResumeGame();
    // Esc with no panel open: pauses and shows the pause panel, or resumes when
    // paused. An open panel (a modal) takes Esc itself and closes.
    void TogglePause();
    void RetryLevel();
    void NextLevelNew();
    void LevelCompleteMianMenu();
    void MainMenu();
    void ShowInstruction();
    void HideInstruction();
    void ToggleInstruction();
    void setPriceAndGold();

    void ZoomSlider();
    void DisableZoomingScopeImage() override;
    void EnableZoomButton() override;
    bool crossHairAllowed() const override { return enableCrossHair; }
    void HeadShot();
    void DisableHeadShot();
    void caustionimageCheck();

    bool scopeDisplayOpen() const { return ZoomButtonCheck; }

private:
    void reflectFields(engine::FieldVisitor& v);
    void reflectOperations(engine::FieldVisitor& v);
    void takeSounds();
    void setUpScope();
    void ActivateLevel();
    void GameTimer();
    engine::Task OnLevelStatus();
    engine::Task hideNoticeLater(int shown);
    void EndFailed();
    void EndCompleted();
    void hidePlayedLevel();
    void tellLossCause();
    void recordFirstCompletion();
    void EnableSecondLevalFailedPanal();
    void PlayLevelFailedFx();
    void EnableSecondCompletePanal();
    void PlayLevelCompleteFx();
    void StopAllSounds();
    void playButton() const { buttonSound.playButton(); }

    void closeScopeDisplay();
    void stopRigInput();
    void hideInputPanels();
    void leaveTo(const std::string& sceneName);
    void reloadLevel();
    void playNextInTable();
    void showNotBuilt();
    void presentReward(int paidGold, int paidMoney);
    Level_Data* entry(int index);
    // The table index of the level in play: the profile's current level of the
    // current episode, or StartLevel - 1 for a scene opened by itself.
    int playedIndex() const;
    engine::ShooterInput* shootingInput() const;

    int Current = 0;
    bool ZoomButtonCheck = false;
    ButtonSoundLookup buttonSound;
    std::vector<engine::AudioSource*> allAudioSource;
    bool paused_ = false;
    // The instructions hold the time scale at 0 until closed.
    bool instructionsHold_ = false;
    int noticesShown_ = 0;
    // From the decision on, the instructions stay closed.
    bool decided_ = false;
    LossCause lossCause_ = LossCause::None;
};
