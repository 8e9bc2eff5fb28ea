// The settings files and stored values a player's disk may hold, one table each: every file
// opens, a damaged one is moved aside byte for byte and a fresh store started; every value of
// an unexpected type reads as documented.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "store_files.h"

namespace {

using engine::SettingsStore;
using engine::SettingValue;
using testsupport::TempDir;

using storetest::LogLinesWith;
using storetest::ReadFile;
using storetest::WriteFile;

// Runs all statements of `sql` on the file at `path`, which sqlite3_open creates if it is missing,
// and gives false if the open or a statement fails. The handle is closed after a failure too,
// since SQLite usually hands one out even for a failed open; closing a null handle does nothing.
bool Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// What a database holds: its schema and every row of its tables, as one text.
std::string Contents(const std::string& path) {
    sqlite3* db = nullptr;
    std::string out;
    // Feeds the result rows of `sql` to `row`, one call per row. A statement that does not compile
    // yields no rows, and finalizing the null statement it leaves is a no-op.
    const auto each = [&](const std::string& sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW) row(stmt);
        sqlite3_finalize(stmt);
    };
    // SQLite gives a null pointer for an SQL NULL, and building a std::string from one is
    // undefined, so the word NULL stands in.
    const auto text = [](sqlite3_stmt* stmt, int column) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return std::string(t != nullptr ? t : "NULL");
    };
    // Read-only, so a missing file is not created by looking at it; a failed open gives an empty
    // text.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        std::vector<std::string> tables;
        // Ordered by name, so that equal schemas give equal text. Of a view only the SQL goes in:
        // the "kv is a view" case yields its CREATE VIEW text and a semicolon, with no rows.
        each("SELECT name, type, sql FROM sqlite_master ORDER BY name", [&](sqlite3_stmt* stmt) {
            out += text(stmt, 2) + ";";
            if (text(stmt, 1) == "table") tables.push_back(text(stmt, 0));
        });
        for (const auto& table : tables) {
            // The double quotes let a table name that is a keyword or holds spaces still parse as
            // a name.
            each("SELECT * FROM \"" + table + "\"", [&](sqlite3_stmt* stmt) {
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) out += text(stmt, c) + ",";
                out += "\n";
            });
        }
    }
    sqlite3_close(db);
    return out;
}

// A store of several pages as the game leaves it: written, closed, its log folded in.
std::string GoodStoreBytes(const TempDir& dir) {
    const std::string path = dir.File("good.db");
    {
        SettingsStore store(path);
        std::vector<std::pair<std::string, SettingValue>> many;
        // 400 values of 100 bytes are 40,000 bytes before keys and page overhead, so the file
        // comes out well over the three 4096-byte pages that the cutting and scribbling cases
        // count on.
        for (int i = 0; i < 400; ++i) many.emplace_back("key" + std::to_string(i), std::string(100, 'v'));
        many.emplace_back("int", SettingValue{int64_t{7}});
        store.SetMany(many);
    }
    // A log still beside the file could hold rows that are missing from the bytes returned here.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << "closing folds the log into the file";
    return ReadFile(path);
}

// googletest builds a new fixture for each test, so each gets a directory of its own. Emptying the
// log in SetUp keeps lines from earlier tests out of the counts made by LogLinesWith.
class BadStoreTable : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        (void)engine::Log::TakeRecent();
    }
    void TearDown() override { engine::Log::SetQuiet(false); }
    TempDir dir;
};

// Whether the store goes on using the file in place, or renames it to `.broken-1` and starts a
// fresh one under the old name.
enum class Outcome { kKept, kMovedAside };

struct FileCase {
    const char* what;
    std::function<std::string(const std::string& good)> bytes;  // the file, from a good store's bytes
    Outcome outcome;
    std::optional<std::string> wal;  // a log file left beside it
};

TEST_F(BadStoreTable, EveryFileOpensAndADamagedOneIsMovedAsideWhole) {
    const std::string good = GoodStoreBytes(dir);
    // The cuts keep at most two pages and the scribble hits the second, so these cases need a file
    // that is longer than that.
    ASSERT_GT(good.size(), 3u * 4096);
    const auto scribbled = [](std::string b) {
        // The 192 bytes from 4104 to 4295 lie in the second page, whose first eight bytes stay as
        // they were. The first page with the file header is untouched, so the damage is not
        // visible from the header.
        for (size_t i = 4096 + 8; i < 4096 + 200; ++i) b[i] = '\x5a';  // a page header written over
        return b;
    };
    const FileCase cases[] = {
        {"a good store", [](const std::string& g) { return g; }, Outcome::kKept, std::nullopt},
        {"an empty file", [](const std::string&) { return std::string(); }, Outcome::kKept, std::nullopt},
        {"not a database",
         [](const std::string&) {
             return std::string("this is not a database, just some bytes of a player's file");
         },
         Outcome::kMovedAside, std::string("stale log")},
        {"binary noise",
         [](const std::string&) {
             // The length 6 is spelled out because the literal starts with a zero byte; without it
             // this part of the string would be empty.
             return std::string("\x00\xff\x13\x37\x00\x01", 6) + std::string(5000, '\x9c');
         },
         Outcome::kMovedAside, std::nullopt},
        {"the header alone", [](const std::string& g) { return g.substr(0, 100); }, Outcome::kMovedAside,
         std::nullopt},
        {"cut in the middle of a page", [](const std::string& g) { return g.substr(0, 4096 + 2048); },
         Outcome::kMovedAside, std::nullopt},
        {"cut at a page boundary", [](const std::string& g) { return g.substr(0, 2 * 4096); },
         Outcome::kMovedAside, std::nullopt},
        {"a damaged page", scribbled, Outcome::kMovedAside, std::nullopt},
        {"a header field no SQLite reads",  // found by the fuzzer: the schema format number scribbled on
         [](std::string g) { return g.replace(44, 4, std::string("\x00\x00\x00\x05", 4)); },
         Outcome::kMovedAside, std::nullopt},
        {"first page zeroed", [](std::string g) { return g.replace(0, 4096, std::string(4096, '\0')); },
         Outcome::kMovedAside, std::nullopt},
        {"a key written over so that the rows are out of order",  // found by the fuzzer
         [](std::string g) { return g.replace(g.find("key250"), 6, "key999"); }, Outcome::kMovedAside,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A directory per case, so that the file set aside is `.broken-1` each time, whatever
        // earlier cases left behind.
        TempDir here;
        const std::string path = here.File("s.db");
        const std::string bytes = c.bytes(good);
        WriteFile(path, bytes);
        if (c.wal) WriteFile(path + "-wal", *c.wal);
        (void)engine::Log::TakeRecent();
        {
            SettingsStore store(path);
            EXPECT_TRUE(store.Ok());
            if (c.outcome == Outcome::kKept) {
                // The good store holds "int" as 7. The empty file is accepted as a new database
                // without that key, so the read falls back to 0.
                EXPECT_EQ(store.GetInt("int"), bytes.empty() ? 0 : 7);
                EXPECT_EQ(LogLinesWith("settings:"), 0);
            } else {
                EXPECT_TRUE(store.All().empty());
                EXPECT_EQ(LogLinesWith("moved it to " + path + ".broken-1"), 1);
            }
            store.SetInt("fresh", 1);
        }
        if (c.outcome == Outcome::kMovedAside) {
            // Comparing inside EXPECT_TRUE prints the short message on a mismatch instead of two
            // files of binary data.
            EXPECT_TRUE(ReadFile(path + ".broken-1") == bytes) << "not kept byte for byte";
            if (c.wal) {
                // SQLite finds a log by the database's name plus "-wal", so the two are renamed
                // alike and still belong together.
                EXPECT_EQ(ReadFile(path + ".broken-1-wal"), *c.wal);
            }
        } else {
            EXPECT_FALSE(std::filesystem::exists(path + ".broken-1"));
        }
        EXPECT_EQ(SettingsStore(path).GetInt("fresh"), 1);  // the store in use is a real file
    }
}

// Databases that are sound but not ours, or not only ours.
TEST_F(BadStoreTable, ADatabaseOfAnotherShapeIsMovedAside) {
    const struct {
        const char* what;
        const char* sql;
        Outcome outcome;
    } cases[] = {
        {"kv with other columns", "CREATE TABLE kv(a, b, c); INSERT INTO kv VALUES(1, 2, 3)",
         Outcome::kMovedAside},
        {"kv is a view", "CREATE VIEW kv AS SELECT 1 AS key, 2 AS value", Outcome::kMovedAside},
        {"kv with rows",
         "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID; INSERT INTO kv VALUES('int', 7)",
         Outcome::kKept},
        {"kv beside other tables",
         "CREATE TABLE other(x); CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID", Outcome::kKept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir here;
        const std::string path = here.File("s.db");
        ASSERT_TRUE(Exec(path, c.sql));
        // Taken before the store opens the file, as the state the moved copy is compared with
        // below.
        const std::string contents = Contents(path);
        {
            SettingsStore store(path);
            EXPECT_TRUE(store.Ok());
            // In a kept database this goes into the kv table that was already there, beside its
            // rows and any other tables.
            store.SetInt("x", 1);
            EXPECT_EQ(store.GetInt("x"), 1);
        }
        EXPECT_EQ(std::filesystem::exists(path + ".broken-1"), c.outcome == Outcome::kMovedAside);
        // The file set aside holds what it held (opening it switched its journal mode only).
        if (c.outcome == Outcome::kMovedAside) {
            EXPECT_EQ(Contents(path + ".broken-1"), contents);
        }
        EXPECT_EQ(SettingsStore(path).GetInt("x"), 1);
    }
}

// Values written by another program (or an older game) with any SQLite type.
TEST_F(BadStoreTable, ValuesOfEveryTypeReadAsDocumented) {
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr int kIntMin = std::numeric_limits<int>::min();
    // The defaults are values that none of the stored numbers or texts convert to, so a fallback
    // can be told from a conversion. Numbers convert: 9000000000 read as an int is clamped to
    // 2147483647, 2.6 gives 3 and -2.5 gives -3. Text is not parsed, so '12' read as an int gives
    // -1.
    const struct {
        const char* what;
        const char* literal;  // the stored value, as SQL
        bool present;
        int asInt;           // read with the default -1
        float asFloat;       // read with the default -0.5
        std::string asText;  // read with the default "dflt"
    } cases[] = {
        {"integer", "42", true, 42, 42.0f, "42"},
        {"integer beyond int", "9000000000", true, kIntMax, 9e9f, "9000000000"},
        {"integer below int", "-9000000000", true, kIntMin, -9e9f, "-9000000000"},
        {"float, rounded to the nearest", "2.6", true, 3, 2.6f, "2.6"},
        {"negative half, away from zero", "-2.5", true, -3, -2.5f, "-2.5"},
        {"float beyond int", "1e300", true, kIntMax, std::numeric_limits<float>::infinity(), "1e+300"},
        {"number text", "'12'", true, -1, -0.5f, "12"},
        {"empty text", "''", true, -1, -0.5f, ""},
        {"blob", "x'ff00fe'", true, -1, -0.5f, std::string("\xff\x00\xfe", 3)},
        {"empty blob", "x''", true, -1, -0.5f, ""},
        {"null", "NULL", false, -1, -0.5f, "dflt"},
    };
    const std::string path = dir.File("values.db");
    std::string sql = "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID;";
    // `what` doubles as the key and is pasted into the SQL, so it must be unique and hold no
    // single quote; a duplicate would break the primary key and fail the assertion below.
    for (const auto& c : cases)
        sql += std::string("INSERT INTO kv VALUES('") + c.what + "', " + c.literal + ");";
    ASSERT_TRUE(Exec(path, sql));
    SettingsStore store(path);
    ASSERT_TRUE(store.Ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(store.HasKey(c.what), c.present);
        EXPECT_EQ(store.Get(c.what).has_value(), c.present);
        EXPECT_EQ(store.GetInt(c.what, -1), c.asInt);
        // Compared exactly: the stored double 2.6 narrows to the very float that 2.6f names, and
        // 1e300, beyond the range of float, becomes infinity.
        EXPECT_EQ(store.GetFloat(c.what, -0.5f), c.asFloat);
        EXPECT_EQ(store.GetString(c.what, "dflt"), c.asText);
    }
    // All eleven rows are in the table, yet ten are listed.
    EXPECT_EQ(store.All().size(), std::size(cases) - 1);  // the null is no key
}

}  // namespace
