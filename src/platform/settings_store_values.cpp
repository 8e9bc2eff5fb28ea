// What every settings store does the same way, whatever keeps its values: reads of a key
// stored with another type, and the store the game uses.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/setting_text.h"
#include "platform/settings_store.h"

namespace engine {

// The set's insert doubles as the test for an earlier report. Both numeric getters share the set,
// so a key reported by GetInt stays quiet in GetFloat.
void SettingsStore::WarnType(const std::string& key, const char* wanted) const {
    if (!warnedKeys_.insert(key).second) return;
    Log::Write("settings: \"" + key + "\" holds text, not " + wanted + "; reading the default");
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    const auto value = Get(key);
    if (!value) return defaultValue;
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    if (const auto* i = std::get_if<int64_t>(&*value)) {
        // Clamped while still 64 bits wide, because a plain cast would not saturate: a stored
        // 3000000000 reads as 2147483647.
        return static_cast<int>(std::clamp<int64_t>(*i, kMin, kMax));
    }
    if (const auto* d = std::get_if<double>(&*value)) {
        // NaN must leave before the clamp, which would pass it on to a cast that is undefined for
        // it.
        if (std::isnan(*d)) return defaultValue;
        // Halves round away from zero: 2.5 gives 3, -2.5 gives -3. The clamp comes before the cast
        // because converting an out-of-range double to int is undefined.
        return static_cast<int>(
            std::clamp(std::round(*d), static_cast<double>(kMin), static_cast<double>(kMax)));
    }
    WarnType(key, "an integer");
    return defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    const auto value = Get(key);
    if (!value) return defaultValue;
    if (const auto* i = std::get_if<int64_t>(&*value)) return static_cast<float>(*i);
    if (const auto* d = std::get_if<double>(&*value)) return static_cast<float>(*d);
    WarnType(key, "a number");
    return defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto value = Get(key);
    if (!value) return defaultValue;
    if (const auto* s = std::get_if<std::string>(&*value)) return *s;
    if (const auto* i = std::get_if<int64_t>(&*value)) return std::to_string(*i);
    // Text and integers have returned above, so the variant holds a double and std::get cannot
    // throw.
    return ShortestDecimal(std::get<double>(*value));
}

void SettingsStore::SetInt(const std::string& key, int value) {
    Put(key, SettingValue{int64_t{value}});
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    // SQLite keeps a NaN as NULL, which would read back as a missing key.
    if (std::isnan(value)) Log::Write("settings: \"" + key + "\" set to NaN; it will read as absent");
    Put(key, SettingValue{static_cast<double>(value)});
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    Put(key, SettingValue{value});
}

namespace {
constexpr const char* kMemory = ":memory:";
}  // namespace

namespace {
// Built on first call, so it works during static initialisation too. Returning the pointer by
// reference lets InstallSettings replace what Settings reads.
std::unique_ptr<SettingsStore>& Installed() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}
}  // namespace

SettingsStore& Settings() {
    if (auto& installed = Installed()) return *installed;
    // Created by the first call that finds nothing installed, then kept, so its values are there
    // again if null is installed later.
    static SettingsStore memory(kMemory);
    return memory;
}

void InstallSettings(std::unique_ptr<SettingsStore> store) {
    Installed() = std::move(store);
}

}  // namespace engine
