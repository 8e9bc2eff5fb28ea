// The persistent sound and music players: one of each across scenes, muting, and the track
// chosen for boss levels.
#include <gtest/gtest.h>

#include "match/game_controller/game_controller.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "sound/clip_bank.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace {

// Both scenes add the sound and music players, so every scene entered after the first brings a
// second pair that has to give way to the one already playing. The tests read the outcome from the
// static Sound and Music pointers and from the backend's list of played clips.
class AudioPlayers : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetEngine();
        clips::SetSynthesise(false);
        // The engine is handed a plain pointer while the fixture keeps ownership, so the backend
        // has to exist before SetBackend and stay alive until the engine is reset.
        backend_ = MakeSdlBackend(true, 480, 800, "test");
        TheEngine().SetBackend(backend_.get());
        TheEngine().RegisterScene("Menu", [](Scene& s) { scenes::AddAudioPlayers(s); });
        TheEngine().RegisterScene("Play", [](Scene& s) {
            scenes::AddAudioPlayers(s);
            s.CreateRoot("GameController")->AddComponent<GameController>()->isBossLevel = boss;
        });
    }
    void TearDown() override {
        // The engine goes first because it still points at the backend, which the next line
        // destroys.
        ResetEngine();
        backend_.reset();
    }
    void Enter(const std::string& scene) {
        TheEngine().LoadScene(scene);
        TheEngine().Frame(1.0f / 60);
        TheEngine().Frame(1.0f / 60);
    }
    // Static so that the scene builder, which captures nothing, can read it. It is read when Play
    // is built, so set it before Enter, and it keeps its value from one test to the next.
    static inline bool boss = false;
    std::unique_ptr<Backend> backend_;
};

TEST_F(AudioPlayers, DuplicatesRemoveThemselvesAndTheFirstKeepsPlaying) {
    Enter("Menu");
    SoundController* first = SoundController::Sound;
    MusicController* music = MusicController::Music;
    ASSERT_NE(first, nullptr);
    // Started before the scene changes, so clip 0 still playing at the end shows that the later
    // duplicates neither stopped nor replaced it.
    music->BG_menu();
    Enter("Menu");
    Enter("Play");
    EXPECT_EQ(SoundController::Sound, first);
    EXPECT_EQ(MusicController::Music, music);
    // Each comparison adds 0 or 1, so the expected 2 stands for one Sound and one Music root among
    // the persistent objects, with none left in the scene.
    int players = 0;
    for (auto& r : TheEngine().persistent().Roots()) players += r->name == "Sound" || r->name == "Music";
    int inScene = 0;
    for (auto& r : TheEngine().scene().Roots()) inScene += r->name == "Sound" || r->name == "Music";
    EXPECT_EQ(players, 2);
    EXPECT_EQ(inScene, 0);
    EXPECT_EQ(music->CurrentClip(), 0);
    EXPECT_TRUE(music->audiosource->isPlaying());
}

TEST_F(AudioPlayers, MutedEffectsAreSilentAndMusicIsNotAffected) {
    Enter("Menu");
    (void)backend_->Audio().TakePlayed();
    SoundController::Sound->SoundOFF();
    // Two effects are asked for while muted and then the music, so a list holding just "menu"
    // shows that both were dropped and that the switch does not reach the music.
    SoundController::Sound->Click();
    SoundController::Sound->JewelCrash();
    MusicController::Music->BG_menu();
    EXPECT_EQ(backend_->Audio().TakePlayed(), std::vector<std::string>{"menu"});
    SoundController::Sound->SoundON();
    SoundController::Sound->GlassBreak();
    // TakePlayed also empties the list: "menu" was handed over by the call above and must not
    // appear again.
    EXPECT_EQ(backend_->Audio().TakePlayed(), std::vector<std::string>{"GlassBreak"});
}

TEST_F(AudioPlayers, BossLevelsPlayTheBossTrackAndTheNextLevelThePlayTrack) {
    boss = true;
    Enter("Play");
    // The flag comes from the controller of the scene just entered, so the second round also needs
    // action to point at the new controller.
    MusicController::Music->BG_play(GameController::action->isBossLevel);
    EXPECT_EQ(MusicController::Music->CurrentClip(), 2);
    boss = false;
    Enter("Play");
    MusicController::Music->BG_play(GameController::action->isBossLevel);
    EXPECT_EQ(MusicController::Music->CurrentClip(), 1);
}

}  // namespace
