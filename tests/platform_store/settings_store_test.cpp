/*
 * Checks the settings store from the outside: typed reads and writes, conversions, listing,
 * reopening, fallback to memory, event trimming and the process-wide instance. Tests of lasting
 * effects use a file in the fixture's directory and often look at it through a second SQLite
 * connection; the others use ":memory:". The last test kills a writing process again and again.
 * There each write is a pure function of its number, so the checking side can rebuild what the
 * store must hold from two shared marks, the write last announced and the write last finished.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <map>

#include "../support/test_support.h"
#include "platform/log.h"
#include "store_files.h"

namespace {

using engine::SettingsStore;
using engine::SettingValue;
using testsupport::TempDir;

using storetest::LogLinesWith;
using storetest::ReadFile;
using storetest::WriteFile;

// Runs one query on the file with a connection of its own and gives the first column of each row.
std::vector<std::string> Query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // Without the create flag a missing file fails to open and gives no rows, instead of leaving
    // an empty database behind for a later check to find.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                rows.emplace_back(text != nullptr ? text : "NULL");
            }
        } else {
            // The error text is returned as a row, so a failed query shows SQLite's reason in the
            // comparison that follows instead of looking like an empty result.
            rows.emplace_back(std::string("error: ") + sqlite3_errmsg(db));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Quiet mode belongs to the process, not to the fixture, hence the reset in TearDown.
        // Lines logged before the test are dropped so that LogLinesWith counts this test's lines
        // alone.
        engine::Log::SetQuiet(true);
        (void)engine::Log::TakeRecent();
    }
    void TearDown() override { engine::Log::SetQuiet(false); }
    TempDir dir;
};

TEST_F(SettingsStoreTest, TypedRoundTrips) {
    SettingsStore store(dir.File("s.db"));
    ASSERT_TRUE(store.Ok());
    // Larger than SQLite's default page of 4096 bytes, so the value cannot fit in one page.
    const std::string big(8192, 'x');
    // The explicit length keeps the zero byte and the "b" after it; from the bare literal the
    // string would be just "a".
    const std::string withNul("a\0b", 3);
    store.SetInt("int", -42);
    store.SetInt("max", std::numeric_limits<int>::max());
    store.SetFloat("float", 3.25f);
    store.SetFloat("whole", -2.0f);
    store.SetString("str", "héllo, wörld");
    store.SetString("empty", "");
    store.SetString("big", big);
    store.SetString("nul", withNul);
    EXPECT_EQ(store.GetInt("int"), -42);
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetFloat("float"), 3.25f);
    EXPECT_EQ(store.GetFloat("whole"), -2.0f);
    EXPECT_EQ(store.GetString("str"), "héllo, wörld");
    // The default differs from the stored value, so this tells an empty string from an absent key.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("big"), big);
    EXPECT_EQ(store.GetString("nul"), withNul);
    // The stored value keeps its type, whole-numbered floats included.
    EXPECT_TRUE(std::holds_alternative<int64_t>(*store.Get("int")));
    // A column with integer or numeric affinity would turn -2.0 into the integer -2, and the key
    // would come back with another type.
    EXPECT_TRUE(std::holds_alternative<double>(*store.Get("whole")));
    EXPECT_TRUE(std::holds_alternative<std::string>(*store.Get("empty")));
    EXPECT_TRUE(store.HasKey("empty"));
}

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefaults) {
    // SQLite's name for a private in-memory database: it starts empty and nothing reaches the
    // disk.
    SettingsStore store(":memory:");
    EXPECT_TRUE(store.Ok());
    EXPECT_EQ(store.GetInt("none"), 0);
    EXPECT_EQ(store.GetInt("none", 7), 7);
    EXPECT_EQ(store.GetFloat("none", 3.5f), 3.5f);
    EXPECT_EQ(store.GetString("none", "dflt"), "dflt");
    EXPECT_FALSE(store.Get("none").has_value());
    EXPECT_FALSE(store.HasKey("none"));
    EXPECT_TRUE(store.All().empty());
}

TEST_F(SettingsStoreTest, AWriteReplacesTheValueAndItsType) {
    SettingsStore store(":memory:");
    store.SetInt("k", 1);
    store.SetString("k", "one");
    EXPECT_EQ(std::get<std::string>(*store.Get("k")), "one");
    store.SetFloat("k", 1.5f);
    EXPECT_EQ(std::get<double>(*store.Get("k")), 1.5);
    // Three writes of three types under one key still make one entry.
    EXPECT_EQ(store.All().size(), 1u);
}

TEST_F(SettingsStoreTest, ReadsOfAnotherTypeConvert) {
    SettingsStore store(":memory:");
    store.SetInt("i", 42);
    // 2.6 has no exact binary form, so the float is slightly below it. Widened to double it reads
    // as 2.5999999046325684, while -2.5 is exact and prints as it was written.
    store.SetFloat("f", 2.6f);
    store.SetFloat("neg", -2.5f);
    store.SetFloat("huge", 1e30f);
    store.SetString("s", "12");
    EXPECT_EQ(store.GetFloat("i"), 42.0f);
    EXPECT_EQ(store.GetString("i"), "42");
    EXPECT_EQ(store.GetInt("f"), 3);  // nearest
    EXPECT_EQ(store.GetInt("neg"), -3);
    // 1e30 is far beyond int; the read is clamped to the largest int, where a plain cast would be
    // undefined.
    EXPECT_EQ(store.GetInt("huge"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetString("f"), "2.5999999046325684");  // the float as stored, exactly
    EXPECT_EQ(store.GetString("neg"), "-2.5");
    (void)engine::Log::TakeRecent();
    EXPECT_EQ(store.GetInt("s", -1), -1);
    // Three reads of "s" as a number follow, two as int and one as float. Each gives the caller's
    // default, and together they may log one line.
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", 0.5f), 0.5f);
    EXPECT_EQ(LogLinesWith("\"s\" holds text"), 1);  // once per key, not per read
}

TEST_F(SettingsStoreTest, DeleteAndHasKey) {
    SettingsStore store(":memory:");
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    EXPECT_TRUE(store.HasKey("a"));
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 9), 9);
    EXPECT_TRUE(store.HasKey("b"));
    store.DeleteKey("never-there");  // quietly nothing
    // Only "b" is left: "a" was deleted, and deleting the unknown key neither added an entry nor
    // took one away.
    EXPECT_EQ(store.All().size(), 1u);
}

TEST_F(SettingsStoreTest, AllListsEveryKeySorted) {
    SettingsStore store(":memory:");
    store.SetString("b", "x");
    store.SetInt("a", 1);
    store.SetFloat("c", 0.5f);
    // The order is by byte value, not alphabetical: "B" is 0x42 and "a" is 0x61, so the upper-case
    // key comes first although it is written last.
    store.SetInt("B", 2);
    const auto all = store.All();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].first, "B");
    EXPECT_EQ(all[1].first, "a");
    EXPECT_EQ(all[2].first, "b");
    EXPECT_EQ(all[3].first, "c");
    EXPECT_EQ(std::get<int64_t>(all[1].second), 1);
    EXPECT_EQ(std::get<std::string>(all[2].second), "x");
    EXPECT_EQ(std::get<double>(all[3].second), 0.5);
}

TEST_F(SettingsStoreTest, SetManyWritesEveryPair) {
    SettingsStore store(dir.File("s.db"));
    store.SetInt("keep", 5);
    // The batch mixes new keys with "keep", which changes from an integer to text.
    store.SetMany({{"a", SettingValue{int64_t{1}}}, {"b", SettingValue{2.5}}, {"keep", SettingValue{"new"}}});
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetFloat("b"), 2.5f);
    EXPECT_EQ(store.GetString("keep"), "new");
    // An empty batch is allowed and changes nothing; "a", "b" and "keep" make the three entries
    // counted next.
    store.SetMany({});
    EXPECT_EQ(store.All().size(), 3u);
}

TEST_F(SettingsStoreTest, ReopenedStoreKeepsEverythingInTheDocumentedShape) {
    const std::string path = dir.File("s.db");
    {
        SettingsStore store(path);
        store.SetInt("i", 7);
        store.SetFloat("f", 0.25f);
        store.SetString("s", "text");
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
    }
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.Ok());
        EXPECT_EQ(store.GetInt("i"), 7);
        EXPECT_EQ(store.GetFloat("f"), 0.25f);
        EXPECT_EQ(store.GetString("s"), "text");
        EXPECT_FALSE(store.HasKey("gone"));
    }
    // WAL mode is recorded in the database file, so a new connection that did not ask for it still
    // reports "wal".
    EXPECT_EQ(Query(path, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    const auto schema = Query(path, "SELECT sql FROM sqlite_master WHERE name = 'kv'");
    ASSERT_EQ(schema.size(), 1u);
    EXPECT_NE(schema[0].find("WITHOUT ROWID"), std::string::npos);
    // By key the rows are f, i, s, hence real, integer, text. A row left over from "gone" would
    // show up as a fourth entry.
    EXPECT_EQ(Query(path, "SELECT typeof(value) FROM kv ORDER BY key"),
              (std::vector<std::string>{"real", "integer", "text"}));
}

TEST_F(SettingsStoreTest, MissingDirectoriesAreCreated) {
    const std::string path = dir.File("a/b/c/settings.db");
    {
        SettingsStore store(path);
        EXPECT_TRUE(store.Ok());
        store.SetInt("x", 3);
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(SettingsStore(path).GetInt("x"), 3);
}

TEST_F(SettingsStoreTest, UnopenablePathFallsBackToMemory) {
    const std::string notADir = dir.File("plain-file");
    WriteFile(notADir, "I am a file");
    // Two paths that cannot be opened as a database: one that runs through a plain file as if it
    // were a directory, and one that is a directory itself.
    for (const std::string& path : {notADir + "/settings.db", dir.Path().string()}) {
        (void)engine::Log::TakeRecent();
        SettingsStore store(path);
        EXPECT_FALSE(store.Ok()) << path;
        // The store still reports the path it was asked for, not ":memory:", although it now works
        // in memory.
        EXPECT_EQ(store.Path(), path);
        EXPECT_EQ(LogLinesWith("kept in memory only"), 1) << path;
        // Still a working store for this run.
        store.SetInt("x", 4);
        store.SetMany({{"y", SettingValue{"z"}}});
        EXPECT_EQ(store.GetInt("x"), 4);
        EXPECT_EQ(store.GetString("y"), "z");
    }
    EXPECT_EQ(ReadFile(notADir), "I am a file");
}

// (Damaged and foreign files, one case each, are in bad_store_table_test.cpp.)
TEST_F(SettingsStoreTest, ASecondDamagedFileNeverReplacesTheFirstCopy) {
    const std::string path = dir.File("s.db");
    const std::string garbage = "this is not a database, just some bytes of a player's unlucky file";
    WriteFile(path, garbage);
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // the next line overwrites it with new garbage.
    SettingsStore(path).SetInt("fresh", 1);
    WriteFile(path, garbage + " again");
    SettingsStore again(path);
    EXPECT_TRUE(again.Ok());
    EXPECT_EQ(ReadFile(path + ".broken-1"), garbage);
    EXPECT_EQ(ReadFile(path + ".broken-2"), garbage + " again");
}

TEST_F(SettingsStoreTest, TheEventsTableKeepsTheLatestEventsOnly) {
    SettingsStore store(":memory:");
    const auto append = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            store.AppendEvent({"2026-12-24T10:00:00Z", "e" + std::to_string(i), "{}"});
    };
    // -1 cast to size_t is the largest size_t, which asks for all events there are.
    const auto kept = [&] { return store.RecentEvents(static_cast<size_t>(-1)); };
    append(1, 10499);
    EXPECT_EQ(kept().size(), 10499u) << "nothing is dropped before there are more than 10000";
    // The 10500th event cuts the table to the latest 10000, which drops e1 to e500. The next
    // hundred then pile up to 10100 without a cut, so the table may stand above 10000 between
    // cuts.
    append(10500, 10500);
    auto events = kept();
    ASSERT_EQ(events.size(), 10000u);
    EXPECT_EQ(events.front().name, "e501");
    EXPECT_EQ(events.back().name, "e10500");
    append(10501, 10600);
    events = kept();
    ASSERT_EQ(events.size(), 10100u);
    EXPECT_EQ(events.front().name, "e501");
    EXPECT_EQ(events.back().name, "e10600");
    // The result runs from oldest to newest: the last two are e10599 and e10600, so the front is
    // e10599.
    EXPECT_EQ(store.RecentEvents(2).front().name, "e10599");
}

TEST_F(SettingsStoreTest, ProcessWideStore) {
    engine::InstallSettings(nullptr);
    // This reference is kept while another store is installed. The address comparison below shows
    // that the in-memory store is set aside, not rebuilt, and so still holds "before".
    auto& memory = engine::Settings();
    EXPECT_TRUE(memory.Ok());
    EXPECT_EQ(memory.Path(), ":memory:");
    memory.SetInt("before", 1);
    const std::string path = dir.File("s.db");
    engine::InstallSettings(std::make_unique<SettingsStore>(path));
    EXPECT_EQ(engine::Settings().Path(), path);
    EXPECT_FALSE(engine::Settings().HasKey("before"));
    engine::Settings().SetInt("after", 2);
    engine::InstallSettings(nullptr);
    EXPECT_EQ(&engine::Settings(), &memory);
    EXPECT_EQ(engine::Settings().GetInt("before"), 1);
    EXPECT_EQ(SettingsStore(path).GetInt("after"), 2);
}

// The writes of the kill test, numbered from 1: every fourth is a batch of related keys that
// all carry the write's number; the others write one key, as an integer or as text.
using State = std::map<std::string, SettingValue>;
// 13 shares no factor with 4, so each single key comes round with different kinds of write: write
// 2 puts the integer 2 in "single.2", write 15 puts "v15" there.
constexpr int kSingleKeys = 13;

// Depends on `seq` alone, so the writing process and the checking one get the same pairs. Write 4
// gives "batch.0" to "batch.7" the integer 4, "batch.float" 4.5 and "batch.text" "gen 4" with 2000
// dots; a mix of two numbers among these ten keys would betray a half-done batch.
std::vector<std::pair<std::string, SettingValue>> WriteNumber(int64_t seq) {
    if (seq % 4 == 0) {
        std::vector<std::pair<std::string, SettingValue>> batch;
        for (int i = 0; i < 8; ++i) batch.emplace_back("batch." + std::to_string(i), SettingValue{seq});
        batch.emplace_back("batch.float", SettingValue{static_cast<double>(seq) + 0.5});
        batch.emplace_back("batch.text", SettingValue{"gen " + std::to_string(seq) + std::string(2000, '.')});
        return batch;
    }
    const std::string key = "single." + std::to_string(seq % kSingleKeys);
    if (seq % 2 == 0) return {{key, SettingValue{seq}}};
    return {{key, SettingValue{"v" + std::to_string(seq)}}};
}

// Replays one write on the model, replacing older values key by key as the store does.
void Apply(State& state, int64_t seq) {
    for (auto& [key, value] : WriteNumber(seq)) state[key] = value;
}

TEST_F(SettingsStoreTest, KilledWriterLeavesEveryKeyOldOrNewAndNoBatchHalfDone) {
    const std::string path = dir.File("kill.db");
    State state;                      // what the store must hold after the writes verified so far
    int64_t verified = 0;             // the last write found in the store
    int midWrite = 0, foundDone = 0;  // kills that came during a write; of them, found written
    int roundsWithWrites = 0;
    testsupport::KillRounds(
        30,
        [&](int64_t first, testsupport::WriteMarks& marks) {
            SettingsStore store(path);
            // The loop ends by itself after ten seconds, should no kill come.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            for (int64_t seq = first; std::chrono::steady_clock::now() < deadline; ++seq) {
                // Announced before the write and committed after it: a kill in between leaves
                // `announced` one ahead of `committed`, which tells the checker that one write was
                // in flight.
                marks.announced = seq;
                const auto write = WriteNumber(seq);
                if (write.size() == 1) {
                    const auto& [key, value] = write[0];
                    if (const auto* i = std::get_if<int64_t>(&value)) {
                        store.SetInt(key, static_cast<int>(*i));
                    } else {
                        store.SetString(key, std::get<std::string>(value));
                    }
                } else {
                    store.SetMany(write);
                }
                marks.committed = seq;
            }
        },
        [&](const testsupport::WriteMarks& marks) {
            const int64_t committed = marks.committed, announced = marks.announced;
            // A kill that came before the first store was made leaves no file, and nothing written.
            if (std::filesystem::exists(path)) {
                // Runs before a SettingsStore is made on the path, because the store may move a
                // damaged file aside and a check after that would see the fresh one.
                EXPECT_EQ(Query(path, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
            } else {
                EXPECT_EQ(committed, 0);
            }
            SettingsStore store(path);
            EXPECT_TRUE(store.Ok());
            const auto all = store.All();
            const State found(all.begin(), all.end());
            State expected = state;
            for (int64_t seq = verified + 1; seq <= committed; ++seq) Apply(expected, seq);
            int64_t last = committed;
            // With 7 committed and 8 announced there are two allowed states: all writes up to 7,
            // or those and the whole batch 8. The second is tried only when the first does not
            // match. Every write carries its number, so the two states cannot look alike.
            if (found != expected && announced > committed) {
                Apply(expected, announced);  // the write in flight went through whole
                last = announced;
            }
            EXPECT_TRUE(found == expected)
                << "the store matches neither write " << committed << " nor " << announced;
            roundsWithWrites += last > verified;
            state = found;
            midWrite += announced > committed;
            // A write found whole although its end was never marked: the kill came after the store
            // had it, but before `committed` was set.
            foundDone += announced > committed && last == announced;
            // The next check replays from the write after this one, so it must be the number of
            // the write that `state` ends with.
            verified = last;
            return last;
        });
    std::printf("30 kills, %d during a write: %d found it written, %d found it not begun\n", midWrite,
                foundDone, midWrite - foundDone);
    // Four rounds in five start their delay after a finished write, so they all find writes.
    EXPECT_GE(roundsWithWrites, 24);
    // The point of the test: kills that land inside a write, where a half-done write could show.
    // The writer spends nearly all its time between announcing a write and finishing it.
    EXPECT_GT(midWrite, 0) << "no kill came during a write";
    // No round may have ended with the store judging its own file damaged.
    EXPECT_FALSE(std::filesystem::exists(path + ".broken-1"));
}

}  // namespace
