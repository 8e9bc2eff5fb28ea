// The settings store in the browser: every key lives in the page's local storage as typed
// text (see setting_text.h), under "<name>:" so that other pages of the same site keep theirs.
// Local storage writes at once and survives reloads and closed tabs, so values are written at
// the same moments as on the desktop. A store that local storage refuses (private windows,
// a full quota) keeps its values in memory and says so, as the desktop does.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/log.h"
#include "platform/setting_text.h"
#include "platform/settings_store.h"

// clang-format off
EM_JS(int, tormalin_storage_ok, (), {
    try {
        const probe = "tormalin:probe";
        localStorage.setItem(probe, "1");
        localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});
// Every entry under `prefix`, as one string: key, NUL, value, NUL, ...; its byte length goes
// to `size` (the values themselves never hold a NUL: the store keeps those in memory only).
EM_JS(char*, tormalin_storage_all, (const char* prefix, int* size), {
    const p = UTF8ToString(prefix), nul = String.fromCharCode(0);
    let out = "";
    for (let i = 0; i < localStorage.length; ++i) {
        const k = localStorage.key(i);
        if (k.startsWith(p)) out += k.substring(p.length) + nul + localStorage.getItem(k) + nul;
    }
    const bytes = lengthBytesUTF8(out);
    const at = _malloc(bytes + 1);
    stringToUTF8(out, at, bytes + 1);
    HEAP32[size >> 2] = bytes;
    return at;
});
// A write is staged key by key, then committed at once: on a failure what was there before
// is put back, so that a batch is all or nothing. Commit returns 1 when everything was written.
EM_JS(void, tormalin_storage_stage, (const char* prefix, const char* key, const char* value), {
    Module.tormalinStaged = Module.tormalinStaged || [];
    Module.tormalinStaged.push([UTF8ToString(prefix) + UTF8ToString(key), value ? UTF8ToString(value) : null]);
});
EM_JS(int, tormalin_storage_commit, (), {
    const staged = Module.tormalinStaged || [];
    Module.tormalinStaged = [];
    const before = [];
    try {
        for (let i = 0; i < staged.length; ++i) {
            const key = staged[i][0], value = staged[i][1];
            before.push([key, localStorage.getItem(key)]);
            if (value === null) localStorage.removeItem(key);
            else localStorage.setItem(key, value);
        }
        return 1;
    } catch (e) {
        for (let i = before.length - 1; i >= 0; --i) {
            const key = before[i][0], old = before[i][1];
            try {
                if (old === null) localStorage.removeItem(key);
                else localStorage.setItem(key, old);
            } catch (ignored) {
            }
        }
        console.warn("settings: local storage refused a write: " + e);
        return 0;
    }
});
// clang-format on

namespace engine {

namespace {
constexpr const char* kMemory = ":memory:";
constexpr int kMaxLoggedErrors = 20;  // a full quota must not flood the log

// JS reads C strings up to their first NUL, so a key or value holding one cannot go there.
bool HasNul(const std::string& s) {
    return s.find('\0') != std::string::npos;
}
}  // namespace

struct SettingsStore::Db {
    std::map<std::string, SettingValue> values;
    // Events are kept for this visit only: local storage holds the values, not a log.
    std::vector<StoredEvent> events;
    std::string prefix;
    bool persistent = false;
    bool ok = false;
    int loggedErrors = 0;

    void LogError(const std::string& what) {
        if (loggedErrors > kMaxLoggedErrors) return;
        if (++loggedErrors > kMaxLoggedErrors) {
            Log::Write("settings: more errors; no longer logging them");
            return;
        }
        Log::Write("settings: " + what + " failed in the browser's local storage");
    }

    // Sends (key, value) pairs, a missing value meaning removal; false when refused.
    bool Write(const std::vector<std::pair<std::string, std::optional<SettingValue>>>& batch) {
        if (!persistent) return true;
        std::vector<std::string> encoded;
        for (const auto& [key, value] : batch) {
            encoded.push_back(value ? EncodeSetting(*value) : std::string());
            if (HasNul(key) || HasNul(encoded.back())) {
                LogError("writing \"" + key.substr(0, key.find('\0')) + "\" (it holds a NUL character)");
                return false;
            }
        }
        for (size_t i = 0; i < batch.size(); ++i)
            tormalin_storage_stage(prefix.c_str(), batch[i].first.c_str(),
                                   batch[i].second ? encoded[i].c_str() : nullptr);
        return tormalin_storage_commit() == 1;
    }

    void Load() {
        int size = 0;
        char* all = tormalin_storage_all(prefix.c_str(), &size);
        const std::string text(all ? all : "", all ? static_cast<size_t>(size) : 0);
        free(all);
        size_t at = 0;
        while (at < text.size()) {
            const size_t keyEnd = text.find('\0', at);
            if (keyEnd == std::string::npos) break;
            const size_t valueEnd = text.find('\0', keyEnd + 1);
            if (valueEnd == std::string::npos) break;
            const std::string key = text.substr(at, keyEnd - at);
            const std::string raw = text.substr(keyEnd + 1, valueEnd - keyEnd - 1);
            if (auto value = DecodeSetting(raw)) {
                values[key] = std::move(*value);
            } else {
                // Never delete what the player may still want: it stays in local storage, is
                // read as missing, and the game writes its own value over it when it next saves.
                Log::Write("settings: \"" + key + "\" holds a value this game did not write (\"" +
                           raw.substr(0, 40) + "\"); reading it as missing");
            }
            at = valueEnd + 1;
        }
    }
};

SettingsStore::SettingsStore(const std::string& path) : db_(std::make_unique<Db>()), path_(path) {
    if (path == kMemory) {
        db_->ok = true;
        return;
    }
    db_->prefix = path + ":";
    if (tormalin_storage_ok() == 1) {
        db_->persistent = true;
        db_->ok = true;
        db_->Load();
        return;
    }
    Log::Write("settings: the browser's local storage cannot be used for " + path +
               "; settings are kept in memory only and will not be saved");
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::Ok() const {
    return db_->ok;
}

std::optional<SettingValue> SettingsStore::Get(const std::string& key) const {
    auto it = db_->values.find(key);
    if (it == db_->values.end()) return std::nullopt;
    return it->second;
}

bool SettingsStore::HasKey(const std::string& key) const {
    return db_->values.count(key) != 0;
}

void SettingsStore::Put(const std::string& key, const SettingValue& value) {
    // A NaN reads back as a missing key, as on the desktop.
    if (const auto* d = std::get_if<double>(&value); d && std::isnan(*d)) {
        DeleteKey(key);
        return;
    }
    if (!db_->Write({{key, value}})) {
        db_->LogError("writing \"" + key + "\"");
        return;
    }
    db_->values[key] = value;
}

void SettingsStore::DeleteKey(const std::string& key) {
    if (!db_->Write({{key, std::nullopt}})) {
        db_->LogError("deleting \"" + key + "\"");
        return;
    }
    db_->values.erase(key);
}

void SettingsStore::SetMany(const std::vector<std::pair<std::string, SettingValue>>& values) {
    if (values.empty()) return;
    std::vector<std::pair<std::string, std::optional<SettingValue>>> batch;
    for (const auto& [key, value] : values) {
        const auto* d = std::get_if<double>(&value);
        batch.emplace_back(key, d && std::isnan(*d) ? std::nullopt : std::optional<SettingValue>(value));
    }
    if (!db_->Write(batch)) {
        db_->LogError("writing a batch of " + std::to_string(values.size()) + " keys; none of it was");
        return;
    }
    for (const auto& [key, value] : batch) {
        if (value)
            db_->values[key] = *value;
        else
            db_->values.erase(key);
    }
}

std::vector<std::pair<std::string, SettingValue>> SettingsStore::All() const {
    return {db_->values.begin(), db_->values.end()};
}

void SettingsStore::AppendEvent(const StoredEvent& event) {
    constexpr size_t kMaxEvents = 1000;
    if (db_->events.size() >= kMaxEvents) db_->events.erase(db_->events.begin());
    db_->events.push_back(event);
}

std::vector<StoredEvent> SettingsStore::RecentEvents(size_t limit) const {
    const size_t n = std::min(limit, db_->events.size());
    return {db_->events.end() - static_cast<std::ptrdiff_t>(n), db_->events.end()};
}

}  // namespace engine
