// The notification controller against the desktop's social and push services: activation at
// creation and on every return, the map's app event in the events table, notifications from
// the inbox and from the script, and the events table added to an older store.
#include <filesystem>
#include <fstream>

#include "services/event_log.h"
#include "services/game_controller_example.h"
#include "services/menu_services.h"
#include "services/outside_services.h"
#include "services/toast.h"
#include "services_fixture.h"

namespace services_test {
namespace {

namespace fs = std::filesystem;

class SocialAndPush : public AdScene {
  protected:
    void SetUp() override {
        AdScene::SetUp();
        // Each process has its own directory, emptied first in case an earlier run with the same
        // id left files behind.
        dir = fs::temp_directory_path() / ("tormalin-services-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        services::SetDataDirectory(dir.string());
        // The base SetUp has already reset the services, but before the directory was known. This
        // second reset makes them start again with the test's directory in place.
        services::ResetServices();
        GameControllerExample::instance = nullptr;
        AdmobGA::instance = nullptr;
    }
    void TearDown() override {
        AdScene::TearDown();
        // The services are reset while their directory still exists; the path is cleared next and
        // the files go last.
        services::ResetServices();
        services::SetDataDirectory("");
        fs::remove_all(dir);
    }
    void MakeServices() {
        AddOutsideServices(engine::TheEngine().scene());
        Run(2);
    }
    std::vector<engine::StoredEvent> Events(const std::string& name) {
        std::vector<engine::StoredEvent> out;
        // Only the newest 100 events are searched, so a test that records more would get a count
        // that is too low.
        for (auto& e : engine::Settings().RecentEvents(100))
            if (e.name == name) out.push_back(e);
        return out;
    }
    void DropInInbox(const std::string& file, const std::string& text) {
        fs::create_directories(dir / "inbox");
        // The stream closes at the end of the statement, and no frame runs meanwhile, so the inbox
        // reader cannot meet a half-written file.
        std::ofstream(dir / "inbox" / file) << text;
    }
    fs::path dir;
};

TEST_F(SocialAndPush, ThreeMapOpeningsStoreThreeMapScreenEvents) {
    MakeServices();
    for (int i = 0; i < 3; ++i) menu_services::SendMapScreenEvent();
    const auto events = Events("MapScreen");
    ASSERT_EQ(events.size(), 3u);
    for (const auto& e : events) {
        EXPECT_EQ(e.params, R"({"fb_description":"OpenMapScreen"})");
        // Only the length is checked: 10 for the date, 1 for the T, 8 for the time and 1 for the
        // Z.
        EXPECT_EQ(e.time.size(), 20u) << e.time;  // 2026-01-02T03:04:05Z
    }
    // The analytics starter began its session into the same table.
    EXPECT_EQ(Events("analytics_session_start").size(), 1u);
}

TEST_F(SocialAndPush, AResumeBeforeTheSocialServiceIsReadyInitialisesWithTheCallback) {
    services::LocalSocial social;
    // The test keeps the service itself so that it can read InitCalls. The pointer is taken back
    // at the end, before the local object goes out of scope.
    services::OverrideServices(nullptr, &social, nullptr);
    MakeServices();
    EXPECT_EQ(social.InitCalls(), 1);
    EXPECT_TRUE(Events("fb_mobile_activate_app").empty());
    Focus(false);
    Focus(true);  // still starting
    // The return finds the service not yet ready, so it starts initialisation again instead of
    // reporting an activation.
    EXPECT_EQ(social.InitCalls(), 2);
    // The extra tenth of a second is six frames, enough to pass the limit despite rounding.
    RunSeconds(services::LocalSocial::kInitSeconds + 0.1f);
    EXPECT_TRUE(social.IsInitialized());
    // One activation for each of the two Init calls, as both callbacks run once the service is
    // ready.
    EXPECT_EQ(Events("fb_mobile_activate_app").size(), 2u);
    // Once ready, a return reports the activation straight away.
    Focus(false);
    Focus(true);
    EXPECT_EQ(social.InitCalls(), 2);
    // The third return adds one event and no Init call.
    EXPECT_EQ(Events("fb_mobile_activate_app").size(), 3u);
    services::OverrideServices(nullptr, nullptr, nullptr);
}

TEST_F(SocialAndPush, AnInboxNotificationReachesBothHandlersAndShowsTheInAppAlert) {
    MakeServices();
    EXPECT_TRUE(Has(TakeLog(), "Push - isInited"));
    DropInInbox("a.json",
                R"({"title": "Tormalin", "body": "Level 5 waits", "additionalData": {"level": 5}})");
    RunSeconds(services::LocalPush::kInboxSeconds + 0.1f);
    auto lines = TakeLog();
    EXPECT_TRUE(Has(lines, "GameControllerExample:HandleNotificationReceived: Level 5 waits"));
    EXPECT_TRUE(Has(lines, "displayType: InAppAlert"));
    EXPECT_TRUE(
        Has(lines, R"([HandleNotificationReceived] message Level 5 waits, additionalData: {"level":5})"));
    // A delivered file is removed, so the next look at the inbox cannot deliver it again.
    EXPECT_FALSE(fs::exists(dir / "inbox" / "a.json"));
    ASSERT_EQ(services::ToastText(), std::optional<std::string>("Tormalin: Level 5 waits"));
    // Touching the toast stands for opening the notification. The opened handlers run inside this
    // call, with no frame needed, and the toast goes away.
    ASSERT_TRUE(services::TouchToast());
    lines = TakeLog();
    EXPECT_TRUE(Has(lines, "GameControllerExample:HandleNotificationOpened: Level 5 waits"));
    EXPECT_TRUE(
        Has(lines, R"([HandleNotificationOpened] message Level 5 waits, additionalData: {"level":5})"));
    EXPECT_EQ(services::ToastText(), std::nullopt);
}

TEST_F(SocialAndPush, BadInboxFilesAreSetAsideAndABackgroundNotificationShowsNoToast) {
    MakeServices();
    // One file for each way to be wrong: not JSON, an array instead of an object, no body, a body
    // that is not text, and additional data that is not an object. The good file after them has no
    // title, which is allowed, and shows that bad files do not stop the reading.
    const std::pair<const char*, const char*> bad[] = {{"1.json", "not json"},
                                                       {"2.json", R"(["body"])"},
                                                       {"3.json", R"({"title": "x"})"},
                                                       {"4.json", R"({"body": 5})"},
                                                       {"5.json", R"({"body": "b", "additionalData": [1]})"}};
    for (auto [file, text] : bad) DropInInbox(file, text);
    DropInInbox("6.json", R"({"body": "Come back"})");
    // With the focus lost the game is in the background, which turns the display type from
    // InAppAlert into Notification.
    Focus(false);
    RunSeconds(services::LocalPush::kInboxSeconds + 0.1f);
    const auto lines = TakeLog();
    // The new name keeps the file for inspection but no longer ends in .json.
    for (auto [file, text] : bad)
        EXPECT_TRUE(fs::exists(dir / "inbox" / (std::string(file) + ".bad"))) << file;
    EXPECT_TRUE(Has(lines, "push: 3.json is not a notification (no \"body\" text); renamed to 3.json.bad"));
    EXPECT_TRUE(Has(lines, "displayType: Notification"));
    EXPECT_TRUE(Has(lines, "[HandleNotificationReceived] Additional Data == null"));
    EXPECT_TRUE(Has(lines, "push: no desktop notification (headless)"));
    EXPECT_EQ(services::ToastText(), std::nullopt);
}

TEST_F(SocialAndPush, AnOlderStoreKeepsItsValuesAndGainsTheEventsTable) {
    const fs::path file = dir / "settings.sqlite";
    // The test works on a copy, because opening the store adds a table and would change the shared
    // data file.
    fs::copy_file(fs::path(TORMALIN_TEST_DATA) / "settings_before_events.sqlite", file);
    engine::InstallSettings(std::make_unique<engine::SettingsStore>(file.string()));
    ASSERT_TRUE(engine::Settings().Ok());
    EXPECT_EQ(engine::Settings().GetInt("LevelComplete"), 7);
    EXPECT_EQ(engine::Settings().GetString("DATA"), "kept");
    services::RecordEvent("MapScreen", {{"fb_description", "OpenMapScreen"}});
    // Opening the same file again shows that the event and the old values are on disk, not just in
    // the first store's memory.
    engine::InstallSettings(std::make_unique<engine::SettingsStore>(file.string()));
    ASSERT_EQ(Events("MapScreen").size(), 1u);
    EXPECT_EQ(engine::Settings().GetInt("LevelComplete"), 7);
    // Puts the file's store out of use before TearDown deletes the directory it lies in.
    engine::InstallSettings(std::make_unique<engine::SettingsStore>(":memory:"));
}

}  // namespace
}  // namespace services_test
