#include "platform/settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

#include "platform/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMemory = ":memory:";
constexpr int kBusyTimeoutMs = 2000;
constexpr int kMaxLoggedErrors = 20;  // a full disk must not flood the log
// The events table keeps the latest events only: a store opened for years would otherwise grow
// without end, and every start checks the whole file. Older ones go in batches.
constexpr int64_t kKeptEvents = 10000;
constexpr int64_t kEventTrimEvery = 500;

enum class OpenResult { kOk, kCannotOpen, kBroken };

bool IsBrokenCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db, int rc) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// The first n for which neither `<path>.broken-<n>` nor its side files exist.
std::string FreeBrokenName(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string candidate = path + ".broken-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(candidate, ec) && !fs::exists(candidate + "-wal", ec) &&
            !fs::exists(candidate + "-shm", ec) && !fs::exists(candidate + "-journal", ec)) {
            return candidate;
        }
    }
}

}  // namespace

struct SettingsStore::Db {
    sqlite3* db = nullptr;
    bool ok = false;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* all = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    // The events table (social and analytics events); null when it could not be made.
    sqlite3_stmt* addEvent = nullptr;
    sqlite3_stmt* recentEvents = nullptr;
    sqlite3_stmt* trimEvents = nullptr;
    std::string path;
    mutable int loggedErrors = 0;

    ~Db() { Close(); }

    void Close() {
        for (sqlite3_stmt** stmt : {&get, &has, &put, &del, &all, &begin, &commit, &rollback, &addEvent,
                                    &recentEvents, &trimEvents}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        if (db != nullptr) sqlite3_close_v2(db);
        db = nullptr;
    }

    void LogError(const std::string& what, int rc) const {
        if (loggedErrors > kMaxLoggedErrors) return;
        if (++loggedErrors > kMaxLoggedErrors) {
            Log::Write("settings: more errors; no longer logging them");
            return;
        }
        Log::Write("settings: " + what + " failed for " + path + ": " + Describe(db, rc));
    }

    // Opens `file` and makes sure it is a usable settings database; on kBroken or kCannotOpen the
    // connection is closed again and `why` tells the reason.
    OpenResult Open(const std::string& file, std::string& why) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, why);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Until the file has proved sound, closing must leave it and its write-ahead log as they
        // are (no checkpoint into it, no removal of the log), so that a damaged file moved aside
        // is the file as it was found.
        KeepFilesOnClose(true);
        if (sqlite3_db_readonly(db, "main") == 1) {
            why = "the file is read-only";
            Close();
            return OpenResult::kCannotOpen;
        }
        const bool memory = file == kMemory;
        if (!memory) {
            // WAL keeps every commit atomic against a kill; FULL makes it survive power loss too.
            if ((rc = Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return FailReading(rc, why);
            if ((rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return FailReading(rc, why);
            std::string check;
            if ((rc = IntegrityCheck(check)) != SQLITE_OK) return FailReading(rc, why);
            if (check != "ok") {
                why = "integrity check says: " + check;
                Close();
                return OpenResult::kBroken;
            }
        }
        rc = Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID");
        if (rc != SQLITE_OK) return FailReading(rc, why);
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&get, "SELECT value FROM kv WHERE key = ?1"},
            {&has, "SELECT 1 FROM kv WHERE key = ?1 AND value IS NOT NULL"},
            {&put,
             "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
             "excluded.value"},
            {&del, "DELETE FROM kv WHERE key = ?1"},
            {&all, "SELECT key, value FROM kv WHERE value IS NOT NULL ORDER BY key"},
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
        };
        for (const auto& [stmt, sql] : statements) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) {
                // A database whose kv table has another shape is not one of ours: set it aside.
                const int primary = rc & 0xff;
                if (primary == SQLITE_ERROR) rc = SQLITE_NOTADB;
                return Fail(rc, why);
            }
        }
        KeepFilesOnClose(false);
        OpenEvents();
        return OpenResult::kOk;
    }

    // Stores of earlier versions have no events table: it is added beside the values, which
    // stay as they are. A store where it cannot be made keeps working without events.
    void OpenEvents() {
        int rc = Exec(
            "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
            "name TEXT NOT NULL, params TEXT NOT NULL)");
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db, "INSERT INTO events(time, name, params) VALUES(?1, ?2, ?3)", -1,
                                    SQLITE_PREPARE_PERSISTENT, &addEvent, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(
                db,
                "SELECT time, name, params FROM (SELECT id, time, name, params FROM events "
                "ORDER BY id DESC LIMIT ?1) ORDER BY id",
                -1, SQLITE_PREPARE_PERSISTENT, &recentEvents, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db, "DELETE FROM events WHERE id <= ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                    &trimEvents, nullptr);
        if (rc != SQLITE_OK) {
            LogError("making the events table", rc);
            for (sqlite3_stmt** stmt : {&addEvent, &recentEvents, &trimEvents}) {
                sqlite3_finalize(*stmt);
                *stmt = nullptr;
            }
        }
    }

    void KeepFilesOnClose(bool keep) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
        int persist = keep ? 1 : 0;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    }

    OpenResult Fail(int rc, std::string& why) {
        why = Describe(db, rc);
        Close();
        return IsBrokenCode(rc) ? OpenResult::kBroken : OpenResult::kCannotOpen;
    }

    // The file is open and writable, so a plain error from reading it ("unsupported file format":
    // a header scribbled on, or another program's file) is the content's fault, as corruption is:
    // the file is set aside rather than leaving the game without a store that saves.
    OpenResult FailReading(int rc, std::string& why) {
        if ((rc & 0xff) != SQLITE_ERROR) return Fail(rc, why);
        why = Describe(db, rc);
        Close();
        return OpenResult::kBroken;
    }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // The whole check, not the quick one: the quick check passes a table whose rows are out of key
    // order, where lookups then miss keys that a listing shows. It costs the same on a store of
    // this size (about 6 ms for 1.6 MB).
    int IntegrityCheck(std::string& result) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            result = text != nullptr ? text : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    // Runs a statement that returns no rows, then resets it.
    int Run(sqlite3_stmt* stmt) const {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    static void BindKey(sqlite3_stmt* stmt, const std::string& key) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

    int Put(const std::string& key, const SettingValue& value) const {
        BindKey(put, key);
        if (const auto* i = std::get_if<int64_t>(&value)) {
            sqlite3_bind_int64(put, 2, *i);
        } else if (const auto* d = std::get_if<double>(&value)) {
            sqlite3_bind_double(put, 2, *d);
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_text(put, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        return Run(put);
    }

    static std::optional<SettingValue> Column(sqlite3_stmt* stmt, int column) {
        switch (sqlite3_column_type(stmt, column)) {
            case SQLITE_INTEGER:
                return SettingValue{static_cast<int64_t>(sqlite3_column_int64(stmt, column))};
            case SQLITE_FLOAT:
                return SettingValue{sqlite3_column_double(stmt, column)};
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
                const int size = sqlite3_column_bytes(stmt, column);
                return SettingValue{std::string(bytes != nullptr ? bytes : "", static_cast<size_t>(size))};
            }
            default:
                return std::nullopt;
        }
    }
};

SettingsStore::SettingsStore(const std::string& path) : db_(std::make_unique<Db>()), path_(path) {
    db_->path = path;
    std::string why;
    OpenResult result = OpenResult::kCannotOpen;
    if (path == kMemory) {
        result = db_->Open(kMemory, why);
    } else {
        std::error_code ec;
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty() && !fs::is_directory(parent, ec)) fs::create_directories(parent, ec);
        if (ec) {
            why = "cannot create the directory " + parent.string() + ": " + ec.message();
        } else {
            result = db_->Open(path, why);
        }
        if (result == OpenResult::kBroken) {
            // Never delete a player's file: move it, with its journal files, aside and start anew.
            const std::string aside = FreeBrokenName(path);
            fs::rename(path, aside, ec);
            if (!ec) {
                for (const char* side : {"-wal", "-shm", "-journal"}) {
                    std::error_code sideEc;
                    if (fs::exists(path + side, sideEc)) fs::rename(path + side, aside + side, sideEc);
                }
                Log::Write("settings: " + path + " is damaged (" + why + "); moved it to " + aside +
                           " and started a new settings file");
                result = db_->Open(path, why);
            } else {
                why += "; cannot move it aside: " + ec.message();
                result = OpenResult::kCannotOpen;
            }
        }
    }
    db_->ok = result == OpenResult::kOk;
    if (db_->ok) return;
    Log::Write("settings: cannot open " + path + " (" + why +
               "); settings are kept in memory only and will not be saved");
    std::string memoryWhy;
    if (db_->Open(kMemory, memoryWhy) != OpenResult::kOk) {
        Log::Write("settings: even the in-memory store failed (" + memoryWhy + "); nothing is kept");
    }
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::Ok() const {
    return db_->ok;
}

std::optional<SettingValue> SettingsStore::Get(const std::string& key) const {
    if (db_->db == nullptr) return std::nullopt;
    Db::BindKey(db_->get, key);
    std::optional<SettingValue> value;
    const int rc = sqlite3_step(db_->get);
    if (rc == SQLITE_ROW) {
        value = Db::Column(db_->get, 0);
    } else if (rc != SQLITE_DONE) {
        db_->LogError("reading \"" + key + "\"", rc);
    }
    sqlite3_reset(db_->get);
    sqlite3_clear_bindings(db_->get);
    return value;
}

bool SettingsStore::HasKey(const std::string& key) const {
    if (db_->db == nullptr) return false;
    Db::BindKey(db_->has, key);
    const int rc = sqlite3_step(db_->has);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) db_->LogError("reading \"" + key + "\"", rc);
    sqlite3_reset(db_->has);
    sqlite3_clear_bindings(db_->has);
    return rc == SQLITE_ROW;
}

void SettingsStore::Put(const std::string& key, const SettingValue& value) {
    if (db_->db == nullptr) return;
    const int rc = db_->Put(key, value);
    if (rc != SQLITE_OK) db_->LogError("writing \"" + key + "\"", rc);
}

void SettingsStore::DeleteKey(const std::string& key) {
    if (db_->db == nullptr) return;
    Db::BindKey(db_->del, key);
    const int rc = db_->Run(db_->del);
    if (rc != SQLITE_OK) db_->LogError("deleting \"" + key + "\"", rc);
}

void SettingsStore::SetMany(const std::vector<std::pair<std::string, SettingValue>>& values) {
    if (db_->db == nullptr || values.empty()) return;
    int rc = db_->Run(db_->begin);
    if (rc != SQLITE_OK) {
        db_->LogError("starting a batch of " + std::to_string(values.size()) + " keys", rc);
        return;
    }
    for (const auto& [key, value] : values) {
        rc = db_->Put(key, value);
        if (rc != SQLITE_OK) {
            db_->LogError("writing \"" + key + "\" in a batch; none of the batch was written", rc);
            db_->Run(db_->rollback);
            return;
        }
    }
    rc = db_->Run(db_->commit);
    if (rc != SQLITE_OK) {
        db_->LogError("committing a batch of " + std::to_string(values.size()) + " keys", rc);
        if (sqlite3_get_autocommit(db_->db) == 0) db_->Run(db_->rollback);
    }
}

std::vector<std::pair<std::string, SettingValue>> SettingsStore::All() const {
    std::vector<std::pair<std::string, SettingValue>> out;
    if (db_->db == nullptr) return out;
    sqlite3_stmt* stmt = db_->all;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* key = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        std::string name(key != nullptr ? key : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        if (auto value = Db::Column(stmt, 1)) out.emplace_back(std::move(name), std::move(*value));
    }
    if (rc != SQLITE_DONE) db_->LogError("listing the keys", rc);
    sqlite3_reset(stmt);
    return out;
}

void SettingsStore::AppendEvent(const StoredEvent& event) {
    if (db_->db == nullptr || db_->addEvent == nullptr) return;
    sqlite3_stmt* stmt = db_->addEvent;
    sqlite3_bind_text(stmt, 1, event.time.data(), static_cast<int>(event.time.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, event.name.data(), static_cast<int>(event.name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, event.params.data(), static_cast<int>(event.params.size()), SQLITE_TRANSIENT);
    if (const int rc = db_->Run(stmt); rc != SQLITE_OK) {
        db_->LogError("storing the event " + event.name, rc);
        return;
    }
    const int64_t id = sqlite3_last_insert_rowid(db_->db);
    if (id % kEventTrimEvery != 0 || id <= kKeptEvents) return;
    sqlite3_bind_int64(db_->trimEvents, 1, id - kKeptEvents);
    if (const int rc = db_->Run(db_->trimEvents); rc != SQLITE_OK) db_->LogError("dropping old events", rc);
}

std::vector<StoredEvent> SettingsStore::RecentEvents(size_t limit) const {
    std::vector<StoredEvent> out;
    if (db_->db == nullptr || db_->recentEvents == nullptr || limit == 0) return out;
    sqlite3_stmt* stmt = db_->recentEvents;
    sqlite3_bind_int64(stmt, 1, static_cast<sqlite3_int64>(std::min<size_t>(limit, 1u << 30)));
    auto text = [stmt](int column) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return std::string(t != nullptr ? t : "");
    };
    int rc = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) out.push_back({text(0), text(1), text(2)});
    if (rc != SQLITE_DONE) db_->LogError("reading the events", rc);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return out;
}

}  // namespace engine
