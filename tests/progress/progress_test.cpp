/*
 * Checks how the player's progress is kept: one text under "DATA" with 720 records of four
 * comma-ended fields, parsed into a shared list, changed by wins and saved again together with
 * "LevelComplete". Most tests run on an in-memory store that the fixture installs, since the
 * progress code reaches its store through the process-wide one. DataLoader::FirstRun comes before
 * LoadMyData, which fills MyData; PLayerInfo then points at an entry of that list, and
 * RecordArcadeWin saves it. A table of damaged texts compares what is read with an expected list,
 * and the last test kills a saving process and replays the numbered wins on a model.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <functional>
#include <random>

#include "../support/test_support.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "progress/data_loader.h"
#include "progress/player.h"
#include "progress/player_info.h"
#include "progress/player_utils.h"
#include "progress/setting_keys.h"

namespace {

using engine::SettingValue;
using testsupport::TempDir;

// Taking the lines also empties the log, so a second call counts only what was logged after the
// first; two texts cannot be looked for in the same lines.
int LogLinesWith(const std::string& needle) {
    int n = 0;
    for (const auto& line : engine::Log::TakeRecent()) n += line.find(needle) != std::string::npos;
    return n;
}

uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;
    // The bytes are read as unsigned so that one above 0x7f is not sign-extended before the
    // exclusive or; the product wraps modulo 2^64, which unsigned arithmetic defines.
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Each test gets its own in-memory store and clean class-wide values.
class ProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        (void)engine::Log::TakeRecent();
        // A fresh store per test matters because the progress code finds its store through
        // engine::Settings(), not through an argument.
        engine::InstallSettings(std::make_unique<engine::SettingsStore>(":memory:"));
        DataLoader::MyData.clear();
        PLayerInfo::MapPlayer = nullptr;
        PLayerInfo::MODE = PLayerInfo::MODE_CLASSIC;
    }
    void TearDown() override {
        // The store goes first, then the static list and the chosen record, which would otherwise
        // carry over into the next test.
        engine::InstallSettings(nullptr);
        DataLoader::MyData.clear();
        PLayerInfo::MapPlayer = nullptr;
        engine::Log::SetQuiet(false);
    }
    static engine::SettingsStore& Store() { return engine::Settings(); }

    // The default progress with levels 1..won won (stars 1..3 in turn, score 1000 × level).
    static PlayerList Progressed(int won) {
        // `won` may be 719 at most, since winning level n also opens list[n], the record of level
        // n + 1. Level 1 gets 2 stars, level 2 gets 3 and level 3 gets 1.
        PlayerList list = PlayerUtils().Parse(DefaultProgress());
        for (int n = 1; n <= won; ++n) {
            list[n - 1]->Stars = 1 + n % 3;
            list[n - 1]->HightScore = 1000 * n;
            list[n]->Locked = false;
        }
        return list;
    }
};

// Compares two records field by field and names the level on a mismatch, since the callers loop
// over as many as 720 of them.
void ExpectSameRecord(const Player& a, const Player& b) {
    EXPECT_EQ(a.Level, b.Level);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Locked, b.Locked) << "level " << a.Level;
    EXPECT_EQ(a.Stars, b.Stars) << "level " << a.Level;
    EXPECT_EQ(a.HightScore, b.HightScore) << "level " << a.Level;
    EXPECT_EQ(a.Background, b.Background) << "level " << a.Level;
}

TEST_F(ProgressTest, DefaultProgressIsTheExactText) {
    const std::string& text = DataLoader::datadefaut();
    // Compares addresses: the loader hands out the one shared text and not a copy of it.
    EXPECT_EQ(&text, &DefaultProgress());
    // 719 locked records of 11 characters ("True,0,0,0,") and one open record of 12 make 7909 + 12
    // = 7921.
    EXPECT_EQ(text.size(), 7921u);
    EXPECT_EQ(text.rfind("False,0,0,0,True,0,0,0,", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 11), "True,0,0,2,");
    // 720 records of four fields, each closed by a comma. The single "F" below means that level 1
    // alone starts open.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 2880);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'F'), 1);
    // FNV-1a of the text as an independent script built it from the level-range table.
    EXPECT_EQ(Fnv1a(text), 0x3cc32ed544d91cffull);
    // The background of the first and last level of every range.
    const std::pair<int, int> edges[] = {{1, 0},   {24, 0},  {25, 3},  {46, 3},  {47, 1},  {48, 1},
                                         {49, 2},  {85, 2},  {86, 0},  {101, 0}, {102, 1}, {121, 1},
                                         {122, 2}, {140, 2}, {141, 3}, {181, 3}, {182, 2}, {223, 2},
                                         {224, 1}, {241, 1}, {242, 0}, {279, 0}, {280, 2}, {720, 2}};
    const PlayerList list = PlayerUtils().Parse(text);
    // The same ranges are checked twice, in the function that computes a background and in the
    // text as parsed, so neither can drift from the other.
    for (const auto& [level, background] : edges) {
        EXPECT_EQ(DefaultBackground(level), background) << level;
        EXPECT_EQ(list[level - 1]->Background, background) << level;
    }
}

TEST_F(ProgressTest, SettingKeysHaveTheirTextsTypesAndDefaults) {
    // These texts name what players already have stored. A changed letter would make the stored
    // value unfindable, and the setting would silently read as its default.
    EXPECT_STREQ(KEY_DATA, "DATA");
    EXPECT_STREQ(KEY_FRISTTIME, "one");
    EXPECT_STREQ(KEY_LASTPOS, "LASTPOS");
    EXPECT_STREQ(KEY_LASTPOSX, "LASTPOSX");
    EXPECT_STREQ(KEY_CLASSIC_HISCORE, "classichightscore");
    EXPECT_STREQ(KEY_MUSIC, "MUSIC");
    EXPECT_STREQ(KEY_SOUND, "SOUND");
    EXPECT_STREQ(KEY_LEVEL_COMPLETE, "LevelComplete");
    EXPECT_STREQ(KEY_RATED, "Rated");
    EXPECT_STREQ(KEY_FIRST_TIME, "FirstTime");
    EXPECT_STREQ(DataLoader::KEY_DATA, "DATA");
    EXPECT_STREQ(DataLoader::KEY_FRISTTIME, "one");
    EXPECT_STREQ(PlayerUtils::KEY_DATA, "DATA");
    EXPECT_STREQ(PLayerInfo::KEY_CLASSIC_HISCORE, "classichightscore");
    EXPECT_EQ(DataLoader::STARMOVE_TIME, 1.0f);
    // Absent, each reads its default.
    EXPECT_EQ(Read(SETTING_DATA), "");
    EXPECT_EQ(Read(SETTING_FRISTTIME), 0);
    EXPECT_EQ(Read(SETTING_LASTPOS), 3.5f);
    EXPECT_EQ(Read(SETTING_LASTPOSX), -2.0f);
    EXPECT_EQ(Read(SETTING_CLASSIC_HISCORE), 0);
    EXPECT_EQ(Read(SETTING_MUSIC), 0);
    EXPECT_EQ(Read(SETTING_SOUND), 0);
    EXPECT_EQ(Read(SETTING_LEVEL_COMPLETE), 0);
    EXPECT_EQ(Read(SETTING_RATED), 0);
    EXPECT_EQ(Read(SETTING_FIRST_TIME), "");
    // Written, each keeps its type in the store.
    Write(SETTING_LASTPOS, 7.5f);
    Write(SETTING_MUSIC, 1);
    Write(SETTING_FIRST_TIME, "No");
    // Looks past the typed setting at the raw value: a float setting is held as a double, a whole
    // number as int64_t.
    EXPECT_TRUE(std::holds_alternative<double>(*Store().Get("LASTPOS")));
    EXPECT_TRUE(std::holds_alternative<int64_t>(*Store().Get("MUSIC")));
    EXPECT_EQ(std::get<std::string>(*Store().Get("FirstTime")), "No");
}

TEST_F(ProgressTest, FirstLaunchThenMapVisitStoresAndLoadsTheDefault) {
    EXPECT_FALSE(Store().HasKey("DATA"));
    EXPECT_FALSE(Store().HasKey("one"));
    // The order matters: FirstRun stores the default text and sets the flag "one", then LoadMyData
    // parses what is stored.
    DataLoader::FirstRun();
    DataLoader::LoadMyData();
    EXPECT_EQ(Store().GetString("DATA"), DefaultProgress());
    EXPECT_EQ(Store().GetInt("one"), 1);
    ASSERT_EQ(DataLoader::MyData.size(), 720u);
    EXPECT_EQ(DataLoader::MyData[0]->Level, 1);
    EXPECT_EQ(DataLoader::MyData[0]->Name, "1");
    EXPECT_FALSE(DataLoader::MyData[0]->Locked);
    EXPECT_EQ(DataLoader::MyData[719]->Name, "720");
    EXPECT_EQ(DataLoader::MyData[719]->Background, 2);
    // Index 24 is level 25, the first level of the range with background 3.
    EXPECT_EQ(DataLoader::MyData[24]->Background, 3);
    for (int n = 1; n < 720; ++n) {
        EXPECT_TRUE(DataLoader::MyData[n]->Locked);
        EXPECT_EQ(DataLoader::MyData[n]->Level, n + 1);
        EXPECT_EQ(DataLoader::MyData[n]->Name, std::to_string(n + 1));
    }
    // An ordinary first launch must not be reported as damage.
    EXPECT_EQ(LogLinesWith("progress:"), 0);
}

TEST_F(ProgressTest, FirstRunNeverOverwritesStoredProgress) {
    // Built with ten levels won so that it differs from the default text; an overwrite would show
    // at once.
    const std::string progressed = PlayerUtils::ToSaveString(Progressed(10));
    Store().SetString("DATA", progressed);
    Store().SetInt("one", 1);
    DataLoader::FirstRun();
    EXPECT_EQ(Store().GetString("DATA"), progressed);
    // The flag lost but the progress there: the progress stays, the flag is set again.
    Store().DeleteKey("one");
    DataLoader::FirstRun();
    EXPECT_EQ(Store().GetString("DATA"), progressed);
    EXPECT_EQ(Store().GetInt("one"), 1);
    // Neither run before this emptied the log, so the count covers both: the run with the flag set
    // says nothing, and the one with the flag lost reports once.
    EXPECT_EQ(LogLinesWith("keeping it"), 1);
}

TEST_F(ProgressTest, ARecordIsWrittenWithAFinalComma) {
    Player record;
    record.Locked = false;
    record.Stars = 3;
    record.HightScore = 950;
    record.Background = 2;
    // The comma closes a field rather than separating two, so records can simply be joined, and a
    // field without its comma can be recognised as cut off.
    EXPECT_EQ(record.ToSaveString(), "False,3,950,2,");
    record.Locked = true;
    record.HightScore = -5;
    EXPECT_EQ(record.ToSaveString(), "True,3,-5,2,");
}

TEST_F(ProgressTest, SaveThenLoadGivesTheSameRecords) {
    PlayerList list = Progressed(0);
    list[6]->Locked = false;
    list[6]->Stars = 3;
    list[6]->HightScore = 950;
    list[6]->Background = 2;
    // The fixed seed gives the same records on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int n = 100; n < 720; n += 7) {
        list[n]->Locked = random() % 2 == 0;
        list[n]->Stars = static_cast<int>(random() % 4);
        // Stays below 2,000,000,000 and so fits in an int, which the reader requires of a best
        // score.
        list[n]->HightScore = static_cast<int>(random() % 2000000000);
        list[n]->Background = static_cast<int>(random() % 4);
    }
    EXPECT_TRUE(PlayerUtils().Save(list));
    const std::string stored = Store().GetString("DATA");
    EXPECT_EQ(stored.find("False,3,950,2,"),
              12u + 5 * 11);  // record 7, after "False,0,0,0," and five "True,0,0,0,"
    PlayerUtils reader;
    const PlayerList back = reader.Load();
    ASSERT_EQ(back.size(), 720u);
    for (int n = 0; n < 720; ++n) ExpectSameRecord(*back[n], *list[n]);
    // 2880 commas split the text into 2881 pieces; the last one, after the final comma, is empty.
    EXPECT_EQ(reader.dataSplit.size(), 2881u);
    EXPECT_EQ(reader.dataSplit.back(), "");
    EXPECT_EQ(reader.p, back.back());
    // Writing the loaded list again gives the same text to the byte, so repeated load and save
    // cycles do not change it.
    EXPECT_EQ(PlayerUtils::ToSaveString(back), stored);
    EXPECT_FALSE(Store().HasKey("DATA.broken"));
    EXPECT_EQ(LogLinesWith("progress:"), 0);
}

TEST_F(ProgressTest, SaveWritesOneCopyAndRefusesAListThatIsNotWhole) {
    PlayerList list = Progressed(3);
    PlayerUtils writer;
    EXPECT_TRUE(writer.Save(list));
    // The writer keeps its text in the member `data`; adding to it instead of starting over would
    // store the records twice.
    EXPECT_TRUE(writer.Save(list));  // the same writer again: still one copy
    EXPECT_EQ(Store().GetString("DATA").size(), PlayerUtils::ToSaveString(list).size());
    EXPECT_EQ(writer.data, Store().GetString("DATA"));
    const std::string before = Store().GetString("DATA");
    PlayerList empty;
    // Three lists that must be refused: none at all, the first 100 records, and a full-length list
    // with a null entry.
    PlayerList shorter(list.begin(), list.begin() + 100);
    PlayerList holed = list;
    holed[5] = nullptr;
    EXPECT_FALSE(PlayerUtils().Save(empty));
    // The extra setting travels with the list: when the list is refused, "LevelComplete" must not
    // be written either.
    EXPECT_FALSE(PlayerUtils().Save(shorter, {{"LevelComplete", SettingValue{int64_t{9}}}}));
    EXPECT_FALSE(PlayerUtils().Save(holed));
    EXPECT_EQ(LogLinesWith("not saving"), 3);
    EXPECT_EQ(Store().GetString("DATA"), before);
    EXPECT_FALSE(Store().HasKey("LevelComplete"));
}

TEST_F(ProgressTest, WinningALevelUnlocksTheNextAndStoresLevelComplete) {
    DataLoader::FirstRun();
    DataLoader::LoadMyData();
    // Brings the list to where level 5 can be played: levels 1 to 4 have stars and 2 to 5 are
    // open.
    for (int level = 1; level <= 4; ++level) {
        DataLoader::MyData[level - 1]->Stars = 1;
        DataLoader::MyData[level]->Locked = false;
    }
    PLayerInfo::ChooseArcade(DataLoader::MyData[4]);  // level 5
    EXPECT_EQ(PLayerInfo::MODE, 1);
    // The chosen record is the list's own entry, not a copy, so the stars and score set below are
    // already in MyData when the win is saved.
    EXPECT_EQ(PLayerInfo::MapPlayer, DataLoader::MyData[4]);  // the very entry
    PLayerInfo::MapPlayer->Stars = 2;
    PLayerInfo::MapPlayer->HightScore = 61000;
    ASSERT_TRUE(DataLoader::MyData[5]->Locked);
    EXPECT_TRUE(RecordArcadeWin());
    EXPECT_FALSE(DataLoader::MyData[5]->Locked);
    // The number of the level won, not its index and not the level it opened.
    EXPECT_EQ(Store().GetInt("LevelComplete"), 5);
    const PlayerList stored = PlayerUtils().Load();
    ASSERT_EQ(stored.size(), 720u);
    EXPECT_EQ(stored[4]->Stars, 2);
    EXPECT_EQ(stored[4]->HightScore, 61000);
    EXPECT_FALSE(stored[5]->Locked);
    // The win opens one level, the sixth, and the seventh stays locked.
    EXPECT_TRUE(stored[6]->Locked);
    // The stored text matches the whole list in memory, so the opened level was saved in the same
    // step as the won record.
    EXPECT_EQ(Store().GetString("DATA"), PlayerUtils::ToSaveString(DataLoader::MyData));
}

TEST_F(ProgressTest, WinningWhenTheNextLevelIsOpenChangesOnlyTheWonRecord) {
    // With 20 levels won, level 11 is open and has 1 + 11 % 3 = 3 stars, which a careless unlock
    // could reset.
    DataLoader::MyData = Progressed(20);
    PlayerUtils().Save(DataLoader::MyData);
    const PlayerList before = PlayerUtils().Load();
    auto replay = DataLoader::MyData[9];  // level 10; level 11 is open already, with stars
    replay->HightScore = 99999;
    replay->Stars = 3;
    EXPECT_TRUE(RecordArcadeWin(DataLoader::MyData, replay));
    const PlayerList after = PlayerUtils().Load();
    // Index 9 is the replayed level 10; the other 719 records must come back unchanged.
    for (int n = 0; n < 720; ++n) {
        if (n != 9) ExpectSameRecord(*after[n], *before[n]);
    }
    EXPECT_EQ(after[9]->HightScore, 99999);
    EXPECT_EQ(after[10]->Stars, before[10]->Stars);
    EXPECT_FALSE(after[10]->Locked);
}

TEST_F(ProgressTest, AWorseReplayKeepsWhatTheRecordHolds) {
    // The win screen keeps the higher stars and best score in the record; storing it then
    // keeps them too.
    DataLoader::MyData = Progressed(20);
    DataLoader::MyData[2]->Stars = 3;
    DataLoader::MyData[2]->HightScore = 90000;
    PlayerUtils().Save(DataLoader::MyData);
    // The record goes into the save as it stands, without a lower result being written to it
    // first.
    PLayerInfo::ChooseArcade(DataLoader::MyData[2]);
    EXPECT_TRUE(RecordArcadeWin());
    const PlayerList after = PlayerUtils().Load();
    EXPECT_EQ(after[2]->Stars, 3);
    EXPECT_EQ(after[2]->HightScore, 90000);
    EXPECT_EQ(Store().GetInt("LevelComplete"), 3);
}

TEST_F(ProgressTest, WinningLevel720UnlocksNothing) {
    // With 719 levels won, level 720 is open but unplayed. It has no successor, so a win there
    // must not reach past the end of the list.
    DataLoader::MyData = Progressed(719);
    PlayerUtils().Save(DataLoader::MyData);
    const std::string before = Store().GetString("DATA");
    PLayerInfo::ChooseArcade(DataLoader::MyData[719]);
    PLayerInfo::MapPlayer->Stars = 1;
    PLayerInfo::MapPlayer->HightScore = 5;
    EXPECT_TRUE(RecordArcadeWin());
    EXPECT_EQ(DataLoader::MyData.size(), 720u);
    EXPECT_EQ(Store().GetInt("LevelComplete"), 720);
    const std::string after = Store().GetString("DATA");
    EXPECT_EQ(after.size(), before.size());
    // The last record goes from "False,0,0,2," to "False,1,5,2,", both 12 characters long. So the
    // length stays the same and everything before those 12 must be equal.
    EXPECT_EQ(after.substr(0, after.size() - 12), before.substr(0, before.size() - 12));
    EXPECT_EQ(after.substr(after.size() - 12), "False,1,5,2,");
}

TEST_F(ProgressTest, AWinThatHasNoPlaceInTheListWritesNothing) {
    // A win before the map ever loaded the list (or of a Classic record) must not save an
    // empty or shortened list over the stored progress.
    Store().SetString("DATA", PlayerUtils::ToSaveString(Progressed(30)));
    // A copy of the whole store, so the final comparison also catches a stray "LevelComplete" or
    // other new key.
    const auto all = Store().All();
    PLayerInfo::ChooseClassic(1);
    EXPECT_FALSE(RecordArcadeWin());  // no list loaded
    DataLoader::MyData = Progressed(30);
    EXPECT_FALSE(RecordArcadeWin());  // a list, but a Classic record
    // Back in arcade mode, so the refusals that follow come from the record itself: a level
    // outside 1 to 720, or no record.
    PLayerInfo::MODE = PLayerInfo::MODE_ARCADE;
    for (int level : {0, -3, 721}) {
        auto record = std::make_shared<Player>();
        record->Level = level;
        EXPECT_FALSE(RecordArcadeWin(DataLoader::MyData, record));
    }
    EXPECT_FALSE(RecordArcadeWin(DataLoader::MyData, nullptr));
    // One line per refusal: no list loaded, a Classic record, three impossible levels and the null
    // record make six.
    EXPECT_EQ(LogLinesWith("progress: "), 6);
    EXPECT_EQ(Store().All(), all);
}

TEST_F(ProgressTest, ClassicChangesOnlyTheClassicBestAndOnlyWhenBeaten) {
    DataLoader::FirstRun();
    DataLoader::LoadMyData();
    // Stored before ChooseClassic, which copies the best into the new record when the game is
    // chosen.
    Store().SetInt("classichightscore", 7000);
    const auto before = Store().All();
    PLayerInfo::ChooseClassic(1);
    EXPECT_EQ(PLayerInfo::MODE, 0);
    ASSERT_NE(PLayerInfo::MapPlayer, nullptr);
    EXPECT_EQ(PLayerInfo::MapPlayer->Level, 1);
    EXPECT_EQ(PLayerInfo::MapPlayer->HightScore, 7000);
    EXPECT_FALSE(PLayerInfo::MapPlayer->Locked);
    EXPECT_EQ(PLayerInfo::MapPlayer->Stars, 0);
    EXPECT_EQ(PLayerInfo::MapPlayer->Background, 0);
    EXPECT_EQ(PLayerInfo::MapPlayer->Name, "");
    // Classic play has a record of its own, so its score cannot slip into level 1 of the map.
    EXPECT_NE(PLayerInfo::MapPlayer, DataLoader::MyData[0]);  // a fresh record
    EXPECT_FALSE(RecordClassicBest(6999));
    // Equalling the best does not count as beating it, and nothing is written.
    EXPECT_FALSE(RecordClassicBest(7000));
    EXPECT_EQ(Store().All(), before);
    EXPECT_TRUE(RecordClassicBest(12000));
    // A new best is put both in the record in play and in the store.
    EXPECT_EQ(PLayerInfo::MapPlayer->HightScore, 12000);
    EXPECT_EQ(Store().GetInt("classichightscore"), 12000);
    auto after = Store().All();
    ASSERT_EQ(after.size(), before.size());
    // The lists can be compared by index because All() sorts by key and the sizes were just found
    // equal.
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i].first != "classichightscore") {
            EXPECT_EQ(after[i], before[i]);
        }
    }
    PLayerInfo::ChooseClassic(3);  // the stored best carries to the next game
    EXPECT_EQ(PLayerInfo::MapPlayer->HightScore, 12000);
    EXPECT_EQ(PLayerInfo::MapPlayer->Level, 3);
    PLayerInfo::MapPlayer = nullptr;
    // 50000 would beat the stored 12000, but without a chosen record there is no game to record.
    EXPECT_FALSE(RecordClassicBest(50000));
}

TEST_F(ProgressTest, PlayerInfoPublishesItselfAndHoldsTheScore) {
    auto record = std::make_shared<Player>();
    record->Background = 3;
    // The record has to be chosen before PLayerInfo is built, since the constructor takes
    // BACKGROUND from it.
    PLayerInfo::ChooseArcade(record);
    EXPECT_EQ(PLayerInfo::Info, nullptr);
    {
        PLayerInfo info;
        // The constructor publishes the object and its destruction clears the pointer again, so
        // Info does not dangle after the scene.
        EXPECT_EQ(PLayerInfo::Info, &info);
        EXPECT_EQ(PLayerInfo::BACKGROUND, 3);
        info.Score = 1234;
        info.BeginPlay();
        EXPECT_EQ(info.Score, 0);
    }
    EXPECT_EQ(PLayerInfo::Info, nullptr);
    EXPECT_EQ(PLayerInfo::MapPlayer, record);  // the hand-off outlives the play scene
    DataLoader loader;
    EXPECT_EQ(DataLoader::Data, &loader);
}

TEST_F(ProgressTest, TheListIsRebuiltOnEveryLoadButEntriesHeldStayValid) {
    DataLoader::FirstRun();
    DataLoader::LoadMyData();
    PLayerInfo::ChooseArcade(DataLoader::MyData[0]);
    // A shared pointer copied by value: it keeps the old record alive when the next load replaces
    // the entries of the list.
    const auto held = PLayerInfo::MapPlayer;
    DataLoader::LoadMyData();
    // The loads make new records, so a pointer held from before no longer points into MyData, and
    // changes made through it do not reach the list.
    EXPECT_NE(DataLoader::MyData[0], held);
    EXPECT_EQ(held->Name, "1");  // still a live record
}

// --- Damaged stored progress -------------------------------------------------------------

struct Damage {
    const char* name;
    std::string text;                         // what is stored under "DATA"
    // Starts from Base() and changes only what the damage costs, so a field not mentioned here is
    // expected to survive.
    std::function<void(PlayerList&)> expect;  // turns the undamaged list into what must be read
};

// The parameter is an index into Damages(), so each test builds the table and picks its row.
class DamagedProgressTest : public ProgressTest, public ::testing::WithParamInterface<int> {};

// `nth` counts from 0: 4 replaces the fifth occurrence. With the default 0, a `from` that is not
// in the text makes replace throw, so a case whose target has vanished fails instead of passing
// undamaged.
std::string Replace(std::string text, const std::string& from, const std::string& to, size_t nth = 0) {
    size_t at = 0;
    for (size_t i = 0; i <= nth; ++i) at = text.find(from, i == 0 ? 0 : at + 1);
    return text.replace(at, from.size(), to);
}

// A progressed list: levels 1..40 won; record 3 stores "True/False,2,3000,0," and so on.
PlayerList Base() {
    PlayerList list = PlayerUtils().Parse(DefaultProgress());
    for (int n = 1; n <= 40; ++n) {
        list[n - 1]->Stars = 1 + n % 3;
        // The added 7 gives scores such as 3007 and 12007, easy to find by text: the first "3007,"
        // belongs to level 3, ahead of the one inside 13007.
        list[n - 1]->HightScore = 1000 * n + 7;
        list[n]->Locked = false;
    }
    return list;
}

// Offset of record `level` in the stored text of Base().
size_t RecordStart(const std::string& text, int level) {
    // Skips four commas per record before `level`: 0 for level 1, past the eighth comma for level
    // 3. The text has to be whole up to that record.
    size_t at = 0;
    for (int i = 1; i < level; ++i) {
        for (int f = 0; f < 4; ++f) at = text.find(',', at) + 1;
    }
    return at;
}

std::vector<Damage> Damages() {
    const std::string good = PlayerUtils::ToSaveString(Base());
    // Static because the lambdas stored in the cases use it after this function has returned.
    static const PlayerList defaults = PlayerUtils().Parse(DefaultProgress());
    const auto def = [](int level) { return defaults[level - 1]; };
    std::vector<Damage> cases;
    // Cut in the middle of record 30's best score ("30007" becomes "30").
    const size_t cut = RecordStart(good, 30) + std::string("False,1,30").size();
    cases.push_back({"truncated", good.substr(0, cut), [def](PlayerList& l) {
                         // The "30" left of "30007" is a number in range, but no comma closes it,
                         // so it is not taken as a score and 0 is expected.
                         l[29]->HightScore = 0;
                         l[29]->Background = def(30)->Background;
                         // Copies the fields, not the pointer; otherwise the expected list and the
                         // shared defaults would be the same records.
                         for (int n = 31; n <= 720; ++n) *l[n - 1] = *def(n);
                         l[30]->Locked = false;  // level 30 was won (it has stars), so 31 is open
                     }});
    // The cut leaves 299 whole records, so the damage shows only in the missing rest.
    cases.push_back({"cut after a comma", good.substr(0, RecordStart(good, 300)), [def](PlayerList& l) {
                         for (int n = 300; n <= 720; ++n) *l[n - 1] = *def(n);
                     }});
    // One bad field costs that field alone: level 3 keeps its stars, background and open state.
    cases.push_back(
        {"letter in a number", Replace(good, "3007,", "30x7,"), [](PlayerList& l) { l[2]->HightScore = 0; }});
    cases.push_back({"letter in a Locked field", Replace(good, "False,", "Falze,", 4), [](PlayerList&) {
                         // level 5's Locked is lost, but level 4 was won and level 6 is open
                     }});
    cases.push_back({"missing comma",
                     good.substr(0, RecordStart(good, 8) - 3) + good.substr(RecordStart(good, 8) - 2),
                     [def](PlayerList& l) {
                         // record 7's best score and background run together: the two are lost
                         l[6]->HightScore = 0;
                         // Without the comma, "7007,0," becomes "70070," and the record is one
                         // number short. The stars fall back as well as the score, and 70070 is
                         // not taken for a best.
                         l[6]->Stars = def(7)->Stars;
                     }});
    // Level 12 now reads 1, 12, 007, 0, one number too many. Stars and score are both given up, so
    // 12 does not pass for the best score.
    cases.push_back({"extra comma", Replace(good, "12007,", "12,007,"), [](PlayerList& l) {
                         l[11]->Stars = 0;
                         l[11]->HightScore = 0;
                     }});
    // The first "False,0,0,3," is level 41: the one level that is open but not won, in the range
    // with background 3.
    cases.push_back({"an extra field", Replace(good, "False,0,0,3,", "False,0,0,0,3,"), [](PlayerList& l) {
                         // level 41 reads the inserted 0 as its background; the stray 3 is skipped
                         // and every later level stays in its place
                         l[40]->Background = 0;
                     }});
    cases.push_back({"empty string", "", [def](PlayerList& l) {
                         for (int n = 1; n <= 720; ++n) *l[n - 1] = *def(n);
                     }});
    // All 720 records are read before the surplus begins, so nothing in the list changes, yet the
    // text still counts as damaged and is kept aside.
    cases.push_back({"2,880 fields plus garbage", good + "7,x,,True,#garbage", [](PlayerList&) {}});
    cases.push_back({"721 records", good + "True,0,0,2,", [](PlayerList&) {}});
    std::string outOfRange = good;
    // Each search text includes the level's own score, so it matches one record whatever the
    // earlier replacements did.
    outOfRange = Replace(outOfRange, "False,2,1007,0,", "False,7,1007,0,");   // level 1: 7 stars
    outOfRange = Replace(outOfRange, "False,1,3007,0,", "False,1,3007,9,");   // level 3: background 9
    outOfRange = Replace(outOfRange, "False,2,4007,0,", "False,2,-4007,0,");  // level 4: a negative best
    outOfRange = Replace(outOfRange, "False,1,6007,0,", "False,1,99999999999,0,");  // level 6: too big
    cases.push_back({"out-of-range values", outOfRange, [](PlayerList& l) {
                         l[0]->Stars = 0;
                         l[2]->Background = 0;
                         l[3]->HightScore = 0;
                         l[5]->HightScore = 0;
                     }});
    // Without any comma the text is one unclosed field, which leaves no record to recover.
    cases.push_back({"nothing but garbage", "hello world", [def](PlayerList& l) {
                         for (int n = 1; n <= 720; ++n) *l[n - 1] = *def(n);
                     }});
    cases.push_back({"last comma missing", good.substr(0, good.size() - 1), [](PlayerList&) {
                         // the last field is unterminated; its default (2) is what it held
                     }});
    return cases;
}

TEST_P(DamagedProgressTest, IsReadAsFarAsItCanBeAndKept) {
    const Damage damage = Damages()[GetParam()];
    SCOPED_TRACE(damage.name);
    Store().SetString("DATA", damage.text);
    // The flag makes this a later launch, so the damaged text is still in place when LoadMyData
    // reads it.
    Store().SetInt("one", 1);
    (void)engine::Log::TakeRecent();
    PlayerList expected = Base();
    damage.expect(expected);

    DataLoader::FirstRun();
    DataLoader::LoadMyData();
    const PlayerList& read = DataLoader::MyData;
    ASSERT_EQ(read.size(), 720u);
    for (int n = 0; n < 720; ++n) ExpectSameRecord(*read[n], *expected[n]);
    const bool empty = damage.text.empty();
    // One line per damaged load, however many records suffered.
    EXPECT_EQ(LogLinesWith("progress:"), 1);
    if (empty) {
        // An empty text holds nothing worth keeping, so no copy is made, although the loss is
        // still logged.
        EXPECT_FALSE(Store().HasKey("DATA.broken"));
    } else {
        EXPECT_EQ(Store().GetString("DATA.broken"), damage.text);               // the original, kept
        EXPECT_EQ(Store().GetString("DATA"), PlayerUtils::ToSaveString(read));  // the repaired text
        // The repaired progress reads cleanly from now on.
        DataLoader::LoadMyData();
        EXPECT_EQ(LogLinesWith("progress:"), 0);
    }
}

// The range follows the size of the table, so a new case is run without a change here.
INSTANTIATE_TEST_SUITE_P(Table, DamagedProgressTest, ::testing::Range(0, static_cast<int>(Damages().size())),
                         [](const auto& caseInfo) {
                             std::string name = Damages()[caseInfo.param].name;
                             for (char& c : name) {
                                 // googletest accepts only letters, digits and underscores in
                                 // these names: "2,880 fields plus garbage" becomes
                                 // "2_880_fields_plus_garbage". The cast is needed because isalnum
                                 // is undefined for negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// "DATA" stored with another SQLite type than text, as another program or an older game could
// leave it: what reads as progress is progress; anything else is kept aside and repaired.
TEST_F(ProgressTest, ProgressStoredAsABlobOrANumberIsReadOrKeptAside) {
    const std::string good = PlayerUtils::ToSaveString(Base());
    const struct {
        const char* what;
        std::string literal;  // the stored value, as SQL
        bool damaged;
        // Empty where nothing is set aside, because reading the absent "DATA.broken" gives an
        // empty string.
        std::string keptAside;  // what "DATA.broken" holds afterwards
    } cases[] = {
        {"the progress text as a blob", "CAST('" + good + "' AS BLOB)", false, ""},
        {"binary bytes", "x'00ff10fe2c2c'", true, std::string("\x00\xff\x10\xfe,,", 6)},
        {"an integer", "42", true, "42"},
        {"a float", "0.5", true, "0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("s.db");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::string sql =
            "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
            "INSERT INTO kv VALUES('one', 1), ('DATA', " +
            c.literal + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the store opens the same file, so no second connection holds it during the
        // test.
        sqlite3_close(db);
        engine::InstallSettings(std::make_unique<engine::SettingsStore>(path));
        (void)engine::Log::TakeRecent();
        DataLoader::FirstRun();
        DataLoader::LoadMyData();
        ASSERT_EQ(DataLoader::MyData.size(), 720u);
        // The blob holds the same bytes as the text and reads as Base(); from the other three
        // values nothing can be recovered, which leaves the default list.
        const PlayerList expected = c.damaged ? PlayerUtils().Parse(DefaultProgress()) : Base();
        for (int n = 0; n < 720; ++n) ExpectSameRecord(*DataLoader::MyData[n], *expected[n]);
        EXPECT_EQ(LogLinesWith("stored progress is damaged"), c.damaged ? 1 : 0);
        EXPECT_EQ(Store().GetString("DATA.broken"), c.keptAside);
        if (c.damaged) {
            // The repair also changes the type: std::get would throw if "DATA" were still a
            // number.
            EXPECT_EQ(std::get<std::string>(*Store().Get("DATA")), DefaultProgress());
        }
        // Takes the store away before `dir` goes out of scope and removes the file beneath it.
        engine::InstallSettings(nullptr);
    }
}

TEST_F(ProgressTest, ReportTellsWhatWasDamaged) {
    const std::string good = PlayerUtils::ToSaveString(Base());
    // One report serves all four calls, so Parse has to reset it: the 80 unreadable fields of the
    // third call are 0 again after the fourth.
    ProgressReadReport report;
    PlayerUtils().Parse(good, &report);
    EXPECT_FALSE(report.damaged);
    EXPECT_EQ(report.Summary(), "intact");
    PlayerUtils().Parse(Replace(good, "3007,", "30x7,"), &report);
    EXPECT_TRUE(report.damaged);
    EXPECT_EQ(report.unreadableFields, 1);
    EXPECT_EQ(report.damagedRecords, 1);
    PlayerUtils().Parse(good.substr(0, RecordStart(good, 701)), &report);
    // The text ends before record 701, so records 701 to 720 are missing: 20 records, 80 fields.
    EXPECT_EQ(report.damagedRecords, 20);
    EXPECT_EQ(report.unreadableFields, 80);
    EXPECT_FALSE(report.trailingText);
    PlayerUtils().Parse(good + "x,", &report);
    // Text after the last record is reported on its own and not counted as an unreadable field.
    EXPECT_TRUE(report.trailingText);
    EXPECT_EQ(report.unreadableFields, 0);
}

TEST_F(ProgressTest, LenientSpellingsReadWithoutDamage) {
    std::string text = PlayerUtils::ToSaveString(Base());
    // A lower-case word, spaces around a number and a plus sign are all accepted, so such a text
    // is neither kept aside nor repaired.
    text = Replace(text, "False,2,1007,0,", "false, 2 ,+1007,0,");
    ProgressReadReport report;
    const PlayerList list = PlayerUtils().Parse(text, &report);
    EXPECT_FALSE(report.damaged);
    EXPECT_EQ(list[0]->Stars, 2);
    EXPECT_EQ(list[0]->HightScore, 1007);
}

TEST_F(ProgressTest, ASecondDamagedTextNeverReplacesTheFirstCopy) {
    Store().SetInt("one", 1);
    Store().SetString("DATA", "first damage");
    // This load copies the bad text to "DATA.broken" and puts a repaired one under "DATA", so the
    // next bad text has to be stored anew.
    DataLoader::LoadMyData();
    Store().SetString("DATA", "second damage");
    DataLoader::LoadMyData();
    Store().SetString("DATA", "second damage");  // the same text again needs no new copy
    DataLoader::LoadMyData();
    EXPECT_EQ(Store().GetString("DATA.broken"), "first damage");
    EXPECT_EQ(Store().GetString("DATA.broken.2"), "second damage");
    EXPECT_FALSE(Store().HasKey("DATA.broken.3"));
}

// --- A save killed at any moment ---------------------------------------------------------

// Write number s wins level 1 + s % 720 with best score s and s % 4 stars.
std::shared_ptr<Player> WinNumber(const PlayerList& list, int64_t seq) {
    // A copy, so the list keeps its old record until the win is applied. Number 722 gives index 2,
    // which is level 3, with best score 722 and 2 stars.
    auto won = std::make_shared<Player>(*list[seq % 720]);
    won->HightScore = static_cast<int>(seq);
    won->Stars = static_cast<int>(seq % 4);
    return won;
}

TEST_F(ProgressTest, AKilledSaveLeavesTheOldOrTheNewProgressWhole) {
    TempDir dir;
    const std::string path = dir.File("progress.db");
    engine::InstallSettings(nullptr);  // no connection to the file may be open across fork()
    {
        auto store = std::make_unique<engine::SettingsStore>(path);
        // Stored before the first round, so there is a complete progress to find even if a kill
        // comes before the first save.
        store->SetString("DATA", DefaultProgress());
        store->SetInt("one", 1);
    }
    PlayerList model = PlayerUtils().Parse(DefaultProgress());  // the progress after the writes verified
    int64_t verified = 0;
    int midWrite = 0, foundDone = 0;  // kills that came during a write; of them, found written
    const int64_t total = testsupport::KillRounds(
        30,
        [&](int64_t first, testsupport::WriteMarks& marks) {
            engine::InstallSettings(std::make_unique<engine::SettingsStore>(path));
            // The copied list shares its records with `model` through pointers; the parent's model
            // is unaffected because the child changes them in a process of its own.
            PlayerList list = model;  // the child's copy of the parent's memory
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            for (int64_t seq = first; std::chrono::steady_clock::now() < deadline; ++seq) {
                // Set before the save and followed by `committed` after it, so a kill during the
                // save leaves the two one apart.
                marks.announced = seq;
                RecordArcadeWin(list, WinNumber(list, seq));
                marks.committed = seq;
            }
        },
        [&](const testsupport::WriteMarks& marks) {
            const int64_t committed = marks.committed, announced = marks.announced;
            {
                sqlite3* db = nullptr;
                EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
                sqlite3_stmt* stmt = nullptr;
                // Looks at the file through a plain connection first, because opening it as a
                // store could move a damaged file aside.
                sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
                EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
                EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
                sqlite3_finalize(stmt);
                sqlite3_close(db);
            }
            engine::InstallSettings(std::make_unique<engine::SettingsStore>(path));
            // Read before Load(), which repairs a damaged text in place and would hide what the
            // killed save left.
            const std::string stored = Store().GetString("DATA");
            const int levelComplete = Store().GetInt("LevelComplete");
            (void)engine::Log::TakeRecent();
            PlayerList loaded = PlayerUtils().Load();
            EXPECT_EQ(LogLinesWith("progress:"), 0) << "the stored progress is damaged";
            EXPECT_FALSE(Store().HasKey("DATA.broken"));
            engine::InstallSettings(nullptr);

            // Brings the model forward through the finished saves, using the same numbered wins as
            // the child.
            for (int64_t seq = verified + 1; seq <= committed; ++seq)
                ApplyArcadeWin(model, WinNumber(model, seq));
            int64_t last = committed;
            // If the text does not match and one more save was announced, the only other state
            // allowed is that save applied in full. Each win writes its own number as the score,
            // so the two states differ.
            if (stored != PlayerUtils::ToSaveString(model) && announced > committed) {
                ApplyArcadeWin(model, WinNumber(model, announced));
                last = announced;
            }
            EXPECT_EQ(stored, PlayerUtils::ToSaveString(model))
                << "the progress matches neither save " << committed << " nor " << announced;
            // Before the first save there is no "LevelComplete" to compare.
            if (last > 0) {
                // The level won by save `last`: after save 722 it must be 3. The text from one
                // save with the number from another would mean that the two were not written
                // together.
                EXPECT_EQ(levelComplete, 1 + last % 720) << "\"LevelComplete\" is not of the same save";
            }
            midWrite += announced > committed;
            foundDone += announced > committed && last == announced;
            // Must match the last win applied to `model`, since the next check replays from the
            // one after it.
            verified = last;
            return last;
        });
    std::printf("30 kills, %d during a write: %d found it written, %d found it not begun\n", midWrite,
                foundDone, midWrite - foundDone);
    EXPECT_GE(total, 24);  // four rounds in five start their delay after a finished save
}

}  // namespace
