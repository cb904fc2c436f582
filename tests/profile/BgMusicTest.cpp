/*
 * Checks that one music player carries on across scenes, that a stored preference turns its sound
 * on and off, and that a track already playing is not restarted. The tests create the player from
 * a prefab, then judge it by the audio source on its own object and by the audio system's play
 * count. The helpers run one engine frame after each load or instantiation before anything is
 * checked.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "profile/BgMusic.h"
#include "support/GameFixture.h"

namespace {

class BgMusicTest : public GameFixture {
protected:
    // Looks the instance up again on each call, so the tests see whichever player is current after
    // a scene change.
    BgMusic& player() {
        BgMusic* music = BgMusic::Instance();
        if (!music) throw std::runtime_error("no music player");
        return *music;
    }
    bool playing(const char* clip) {
        const engine::AudioSource* source = player().gameObject().getComponent<engine::AudioSource>();
        return source && source->isPlaying() && source->clip && source->clip->name() == clip;
    }
    void open(const char* scene) {
        engine.loader().loadScene(scene);
        engine.stepFrames(1);
    }
    void addMenuMusic() {
        engine.instantiate(engine.loader().prefab("MenuMusic"));
        engine.stepFrames(1);
    }
};

TEST_F(BgMusicTest, TheMenuThemePlaysWhileTheSoundIsOnAndStopsWhenItIsOff) {
    addMenuMusic();
    EXPECT_TRUE(playing("menuTheme"));
    // The stored value is inverted: 1 silences the theme and 0 lets it play.
    prefs().setInt("PlayerState", 1);
    player().Apply();
    EXPECT_FALSE(playing("menuTheme"));
    prefs().setInt("PlayerState", 0);
    player().Apply();
    EXPECT_TRUE(playing("menuTheme"));
}

// The levels' sound rack names no track: the theme stops there and comes back with the next menu.
TEST_F(BgMusicTest, ThePlayerOutlivesScenesAndTakesEachScenesTrack) {
    addMenuMusic();
    const engine::GameObject* first = &player().gameObject();
    addMenuMusic();
    EXPECT_EQ(&player().gameObject(), first) << "a second copy removes itself";
    EXPECT_TRUE(playing("menuTheme"));
    // Taken after the second copy has gone, as a baseline: coming back from the level adds one
    // start and the last addMenuMusic() adds none.
    const int started = engine.service<engine::AudioSystem>().playCount("menuTheme");
    open("scenes/rooftop.json");
    EXPECT_EQ(&player().gameObject(), first);
    EXPECT_FALSE(player().gameObject().getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_NE(engine.find("SFX/Background"), nullptr) << "the level keeps its own sound rack";
    addMenuMusic();
    EXPECT_TRUE(playing("menuTheme"));
    addMenuMusic();
    EXPECT_EQ(engine.service<engine::AudioSystem>().playCount("menuTheme"), started + 1)
        << "the same track goes on rather than starting over";
}

}  // namespace
