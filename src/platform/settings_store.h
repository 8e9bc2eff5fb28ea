#pragma once
// The persistent key-value settings store (integers, floats and strings), kept in a
// SQLite database on the desktop and in the browser's local storage on the web. Every write is its own
// transaction, so a process killed at any moment leaves each key with its old or its new value. Several keys
// can be written all-or-nothing with a Batch.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using SettingValue = std::variant<int64_t, double, std::string>;

// One event kept in the store's events table: when (UTC, ISO 8601), its name, and its
// parameters as a JSON object.
struct StoredEvent {
    std::string time;
    std::string name;
    std::string params;
};

class SettingsStore {
  public:
    // Opens (creating when needed) the database at `path`; ":memory:" gives a private store.
    // On failure the store falls back to memory and logs why; `Ok()` tells which.
    explicit SettingsStore(const std::string& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    [[nodiscard]] bool Ok() const;
    [[nodiscard]] const std::string& Path() const { return path_; }

    // Reads of a key stored with another type: integers and floats convert into each other (a
    // float read as an integer is rounded to the nearest one and clamped to int's range); every
    // value reads as a string (numbers as decimal text); a string read as a number gives the
    // default and is logged once per key.
    [[nodiscard]] int GetInt(const std::string& key, int defaultValue = 0) const;
    [[nodiscard]] float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    [[nodiscard]] bool HasKey(const std::string& key) const;
    [[nodiscard]] std::optional<SettingValue> Get(const std::string& key) const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);

    // Writes every pair in one transaction.
    void SetMany(const std::vector<std::pair<std::string, SettingValue>>& values);

    // Every stored key with its value, sorted by key.
    [[nodiscard]] std::vector<std::pair<std::string, SettingValue>> All() const;

    // The events table, beside the values: an event is added at the end; the last `limit`
    // come back oldest first. The desktop's file keeps the latest 10000 or so (older ones are
    // dropped 500 at a time); the browser keeps the last 1000 of the visit.
    void AppendEvent(const StoredEvent& event);
    [[nodiscard]] std::vector<StoredEvent> RecentEvents(size_t limit) const;

  private:
    void Put(const std::string& key, const SettingValue& value);
    // Logs, once per key, that a key holds text where a number was asked for.
    void WarnType(const std::string& key, const char* wanted) const;
    mutable std::set<std::string> warnedKeys_;
    struct Db;
    std::unique_ptr<Db> db_;
    std::string path_;
};

// The game's store, opened at start-up (see App); tests may install their own.
// Until a store is installed (and again after installing null) `Settings()` is a process-wide
// in-memory store. Installing replaces the previous store, so keep no reference across it.
SettingsStore& Settings();
void InstallSettings(std::unique_ptr<SettingsStore> store);

}  // namespace engine
