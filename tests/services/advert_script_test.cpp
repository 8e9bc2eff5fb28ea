// The adverts through the game binary's script interface: the dump's `ads` field, the
// rewarded clip watched or closed early, the failing loads, and --no-ads.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/game_run.h"

namespace {

using testsupport::GameArgs;
using testsupport::RunGame;

// Runs the game with a script and reads the state it dumps. The first run opens the clip, closes
// it early and then watches a second one to its end; the other run, with adverts switched off, has
// to show none at all.
TEST(AdvertScript, TheClipPaysOnlyWhenWatchedAndNoAdsTurnsEverythingOff) {
    const std::string script =
        "seconds 2\n"
        "button ShowWatchVid\nbutton ShowRewardAd\nseconds 1\ndump\n"  // playing
        "ad-close\nframes 2\ndump\n"                                   // closed early
        "seconds 1\nbutton ShowRewardAd\nad-finish\nframes 2\nad-close\nframes 2\ndump\n";
    const auto run = RunGame(GameArgs{{"--level", "4", "--seed", "3"}, script, {}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = run.DumpsWith("ads");
    // Checked with ASSERT because the lines below index the three dumps: playing, closed early,
    // watched.
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["ads"]["provider"], "house");
    EXPECT_EQ(dumps[0]["ads"]["placements"]["rewardedVideo"], "shown");
    EXPECT_EQ(dumps[0]["ads"]["placements"]["fbBanner"], "shown");
    EXPECT_TRUE(dumps[0]["ads"]["rewardOffer"].get<bool>());
    // Compares whole log lines, so a longer line that merely contains the text does not count.
    auto has = [](const nlohmann::json& d, const std::string& line) {
        for (const auto& l : d["log"])
            if (l == line) return true;
        return false;
    };
    EXPECT_FALSE(has(dumps[1], "Give Reward"));
    EXPECT_TRUE(has(dumps[1], "Admob - video closed before its end: no reward"));
    EXPECT_TRUE(has(dumps[2], "Give Reward"));

    // Losing the focus, getting it back and pausing are played through as well, so that an advert
    // opened by one of them would show up in the dump.
    const auto off = RunGame(GameArgs{{"--level", "4", "--seed", "3", "--no-ads"},
                                      "seconds 2\nfocus lost\nfocus gained\nbutton Pause\nseconds 1\ndump\n",
                                      {}});
    ASSERT_EQ(off.exitCode, 0) << off.err;
    const auto d = off.DumpsWith("ads");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["ads"]["provider"], "none");
    for (const auto& [name, state] : d[0]["ads"]["placements"].items()) EXPECT_EQ(state, "hidden") << name;
}

TEST(AdvertScript, FailingLoadsAreReportedAndTheGameGoesOn) {
    // The failure is switched on as the first command, before the level asks for its adverts.
    const auto run = RunGame(
        GameArgs{{"--level", "4", "--seed", "3"},
                 "ad-fail on\nseconds 2\ndump\nbutton ShowWatchVid\nbutton ShowRewardAd\nframes 2\ndump\n",
                 {}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = run.DumpsWith("ads");
    ASSERT_EQ(dumps.size(), 2u);
    // The level's own requests came after the switch: they failed.
    EXPECT_EQ(dumps[0]["ads"]["placements"]["fbBanner"], "failed");
    EXPECT_EQ(dumps[0]["ads"]["placements"]["fbInterstitial"], "failed");
    bool notLoaded = false;
    // Once the line is found, the flag stays true for the rest of the log.
    for (const auto& l : dumps[1]["log"]) notLoaded = notLoaded || l == "Admob - not loaded video";
    EXPECT_EQ(dumps[1]["ads"]["placements"]["rewardedVideo"], "failed");
    EXPECT_TRUE(notLoaded);
    // Asking for a clip that could not load leaves the player in the level.
    EXPECT_EQ(dumps[1]["scene"], "PlayScene");
}

}  // namespace

namespace {

TEST(ServicesScript, NotifyShowsTheAlertAndTheEventsArePrintedAfterwards) {
    // Both runs use this directory: the first one records its events there and the second one only
    // prints them, so it has to live until the end of the test.
    testsupport::TempDir data;
    // The first word after notify is the message and the rest is JSON. The game reads and writes
    // it again, so the log shows {"level":5} without the space typed here.
    GameArgs args{{"--seed", "3"}, "seconds 4\nnotify Hello {\"level\": 5}\nframes 2\ndump\n", data.Path()};
    const auto run = RunGame(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = run.DumpsWith("toast");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["toast"], "Tormalin: Hello");
    bool received = false;
    for (const auto& l : dumps[0]["log"])
        received =
            received || l == "[HandleNotificationReceived] message Hello, additionalData: {\"level\":5}";
    EXPECT_TRUE(received);
    std::vector<std::string> names;
    for (const auto& e : dumps[0]["events"]) names.push_back(e["name"]);
    // Only the presence of the names is checked, not their order or what else was recorded.
    EXPECT_NE(std::find(names.begin(), names.end(), "fb_mobile_activate_app"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "analytics_session_start"), names.end());

    const auto printed = RunGame(GameArgs{{"--events"}, "", data.Path()});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    // An event is printed with tabs between its fields, and the name is followed by its
    // parameters, here an empty object.
    EXPECT_NE(printed.out.find("\tfb_mobile_activate_app\t{}"), std::string::npos) << printed.out;
    EXPECT_NE(printed.out.find("\tanalytics_session_start\t{}"), std::string::npos) << printed.out;
}

}  // namespace

namespace {

TEST(ServicesScript, TheHomeScreensShareButtonOpensThePanelAndEachActionSaysWhatItDid) {
    // The saved picture goes into this directory, which has to exist until the file has been
    // checked. The variable is set before the run and removed right after it, so later tests do
    // not see it.
    testsupport::TempDir pictures;
    ::setenv("XDG_PICTURES_DIR", pictures.Path().c_str(), 1);
    const auto run = RunGame(GameArgs{{"--seed", "3"},
                                      "seconds 4\nbutton Share\nframes 2\nshare copy\nframes 1\ndump\n"
                                      "share picture\nframes 1\ndump\nshare mail\nframes 1\ndump\n",
                                      {}});
    ::unsetenv("XDG_PICTURES_DIR");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = run.DumpsWith("toast");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["scene"], "HomeScene");
    EXPECT_EQ(dumps[0]["toast"], "Copied the invitation to the clipboard");
    const std::string saved = dumps[1]["toast"];
    // rfind with position 0 can only match at the very start, so this tests the beginning of the
    // text; the rest of the file name is left open.
    EXPECT_EQ(saved.rfind("Saved a picture in " + pictures.Path().string() + "/Tormalin-", 0), 0u) << saved;
    // Cutting off the words before the path leaves the file's full name, so the message is checked
    // against the disk.
    EXPECT_TRUE(std::filesystem::exists(saved.substr(std::string("Saved a picture in ").size())));
    // Without a window no mail program is opened, and the message has to say so instead of
    // reporting success.
    EXPECT_EQ(dumps[2]["toast"], "Could not open an e-mail draft: a headless run opens no links");
}

}  // namespace
