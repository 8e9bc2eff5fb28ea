// The clip bank synthesises in the background: clips exist by name at once, get exactly the
// synthesiser's samples, and a music track started before its samples were in starts again
// when they arrive. Every test here synthesises (headless runs elsewhere do not).
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "sound/clip_bank.h"
#include "sound/sound_controller.h"
#include "synth/sound_bank.h"

using namespace engine;

namespace {

std::vector<std::string> Names(const std::vector<clips::ClipPtr>& list) {
    std::vector<std::string> n;
    for (const auto& c : list) n.push_back(c->name);
    return n;
}

// A clip's samples as the mixer plays them: as they are, or unpacked.
std::vector<int16_t> SamplesOf(const engine::AudioClip& clip) {
    return clip.samples.empty() ? UnpackSamples(clip.packed) : clip.samples;
}

TEST(ClipBank, ClipsAreNamedAtOnceAndGetTheSynthesisersOwnSamples) {
    clips::SetSynthesise(true);
    EXPECT_EQ(Names(clips::Effects()), synth::EffectNames());
    EXPECT_EQ(Names(clips::Music()), synth::MusicNames());
    for (const auto& track : clips::Music()) clips::Want(track);  // the menu's is made anyway
    clips::FinishAll();
    const auto filled = clips::Collect();
    EXPECT_EQ(filled.size(), clips::Effects().size() + clips::Music().size());
    EXPECT_TRUE(clips::Collect().empty()) << "each clip is handed over once";
    for (size_t i = 0; i < clips::Effects().size(); ++i) {
        const auto& clip = *clips::Effects()[i];
        EXPECT_FALSE(clip.loop);
        EXPECT_EQ(SamplesOf(clip), synth::MakeEffect(static_cast<int>(i)).samples) << clip.name;
    }
    for (size_t i = 0; i < clips::Music().size(); ++i) {
        const auto& clip = *clips::Music()[i];
        EXPECT_TRUE(clip.loop);
        const auto made = synth::MakeMusic(static_cast<int>(i)).samples;
        EXPECT_EQ(SamplesOf(clip), made) << clip.name;
        // Kept packed: the loops are the most of the bank.
        EXPECT_TRUE(clip.samples.empty()) << clip.name;
        EXPECT_LT(clip.packed.Bytes(), made.size() * sizeof(int16_t) * 3 / 4) << clip.name;
    }
}

TEST(ClipBank, ATrackStartedBeforeItsSamplesStartsAgainWhenTheyArrive) {
    clips::SetSynthesise(true);
    ResetEngine();
    auto backend = MakeSdlBackend(true, 480, 800, "test");
    TheEngine().SetBackend(backend.get());
    TheEngine().RegisterScene("Menu", [](Scene& s) { scenes::AddAudioPlayers(s); });
    TheEngine().LoadSceneNow("Menu");
    TheEngine().Frame(1.0f / 60);
    MusicController* music = MusicController::Music;
    ASSERT_NE(music, nullptr);
    music->BG_play(false);
    // Run alone (as ctest runs it) the play track is the last clip made, long after this.
    if (clips::Music()[1]->HasSound()) GTEST_SKIP() << "the play track was synthesised already";
    (void)backend->Audio().TakePlayed();
    clips::FinishAll();
    TheEngine().Frame(1.0f / 60);
    EXPECT_TRUE(clips::Music()[1]->HasSound());
    // Only the track that is playing starts again (the menu and boss tracks arrive too).
    EXPECT_EQ(backend->Audio().TakePlayed(), std::vector<std::string>{"play"});
    TheEngine().Frame(1.0f / 60);
    EXPECT_TRUE(backend->Audio().TakePlayed().empty());
    ResetEngine();
}

// A loop is several MiB: only the track being played keeps its samples. The one it replaces
// gives them back, and is made again when it is played again.
TEST(ClipBank, OnlyTheTrackInPlayKeepsItsSamples) {
    clips::SetSynthesise(true);
    ResetEngine();
    auto backend = MakeSdlBackend(true, 480, 800, "test");
    TheEngine().SetBackend(backend.get());
    TheEngine().RegisterScene("Menu", [](Scene& s) { scenes::AddAudioPlayers(s); });
    TheEngine().LoadSceneNow("Menu");
    TheEngine().Frame(1.0f / 60);
    MusicController* music = MusicController::Music;
    ASSERT_NE(music, nullptr);
    const auto& tracks = clips::Music();
    auto held = [&] {
        std::vector<bool> h;
        for (const auto& t : tracks) h.push_back(t->HasSound());
        return h;
    };
    auto settle = [] {
        clips::FinishAll();
        TheEngine().Frame(1.0f / 60);
    };
    music->BG_menu();
    settle();
    EXPECT_EQ(held(), (std::vector<bool>{true, false, false}));
    music->BG_play(true);
    settle();
    EXPECT_EQ(held(), (std::vector<bool>{false, false, true}));
    music->BG_play(false);
    settle();
    EXPECT_EQ(held(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(SamplesOf(*tracks[1]), synth::MakeMusic(1).samples);
    music->BG_menu();
    settle();
    EXPECT_EQ(held(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(SamplesOf(*tracks[0]), synth::MakeMusic(0).samples) << "made again, the same";
    EXPECT_EQ(music->CurrentClip(), 0);
    ResetEngine();
}

}  // namespace
