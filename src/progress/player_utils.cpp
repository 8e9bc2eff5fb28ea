#include "progress/player_utils.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/log.h"
#include "progress/data_loader.h"
#include "progress/player_info.h"

namespace {

constexpr int kFieldsPerRecord = 4;

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

// "True" / "False" in any letter case, with surrounding blanks.
bool ParseBool(std::string_view s, bool& out) {
    s = Trim(s);
    if (EqualsNoCase(s, "true")) return out = true, true;
    if (EqualsNoCase(s, "false")) return out = false, true;
    return false;
}

// A decimal 32-bit integer with an optional sign and surrounding blanks, nothing else.
bool ParseInt(std::string_view s, int& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = value;
    return true;
}

bool ReadStars(std::string_view s, int& out) {
    return ParseInt(s, out) && out >= 0 && out <= 3;
}
bool ReadScore(std::string_view s, int& out) {
    return ParseInt(s, out) && out >= 0;
}
bool ReadBackground(std::string_view s, int& out) {
    return ParseInt(s, out) && out >= 0 && out <= 3;
}

struct Fields {
    bool locked = false;
    int stars = 0, score = 0, background = 0;
};

// The fields f[i..i+3] when they form one whole readable record.
bool ReadRecord(const std::vector<std::string>& f, size_t count, size_t i, Fields& out) {
    return i + kFieldsPerRecord <= count && ParseBool(f[i], out.locked) && ReadStars(f[i + 1], out.stars) &&
           ReadScore(f[i + 2], out.score) && ReadBackground(f[i + 3], out.background);
}

// One record being rebuilt: starts as the default and takes each field that can be read.
struct Slot {
    Fields value;
    bool known[kFieldsPerRecord] = {false, false, false, false};
    [[nodiscard]] int Unknown() const { return static_cast<int>(std::count(known, known + 4, false)); }
};

// Reads the pieces f[i..end) as the fields of one record, one by one; an unreadable field keeps
// the slot's default.
void Salvage(const std::vector<std::string>& f, size_t i, size_t end, Slot& slot) {
    Fields read;
    if (i < end && ParseBool(f[i], read.locked)) {
        slot.value.locked = read.locked;
        slot.known[0] = true;
    }
    if (i + 1 < end && ReadStars(f[i + 1], read.stars)) {
        slot.value.stars = read.stars;
        slot.known[1] = true;
    }
    if (i + 2 < end && ReadScore(f[i + 2], read.score)) {
        slot.value.score = read.score;
        slot.known[2] = true;
    }
    if (i + 3 < end && ReadBackground(f[i + 3], read.background)) {
        slot.value.background = read.background;
        slot.known[3] = true;
    }
}

std::string FreeBrokenKey(const std::string& text) {
    auto& store = engine::Settings();
    std::string key = KEY_DATA_BROKEN;
    for (int n = 2;; ++n) {
        if (!store.HasKey(key) || store.GetString(key) == text) return key;
        key = std::string(KEY_DATA_BROKEN) + "." + std::to_string(n);
    }
}

}  // namespace

int DefaultBackground(int level) {
    // Upper bound of each level range and its background, in level order.
    static constexpr std::pair<int, int> kRanges[] = {
        {24, 0},  {46, 3},  {48, 1},  {85, 2},  {101, 0}, {121, 1},
        {140, 2}, {181, 3}, {223, 2}, {241, 1}, {279, 0}, {LEVEL_COUNT, 2},
    };
    for (const auto& [last, background] : kRanges) {
        if (level <= last) return background;
    }
    return 2;
}

const std::string& DefaultProgress() {
    static const std::string text = [] {
        std::string out;
        for (int level = 1; level <= LEVEL_COUNT; ++level) {
            Player record;
            record.Locked = level != 1;
            record.Background = DefaultBackground(level);
            out += record.ToSaveString();
        }
        return out;
    }();
    return text;
}

std::string ProgressReadReport::Summary() const {
    if (!damaged) return "intact";
    std::string out = std::to_string(damagedRecords) + " of 720 levels damaged (" +
                      std::to_string(unreadableFields) + " fields unreadable)";
    if (trailingText) out += ", text after the last level";
    return out;
}

std::string PlayerUtils::ToSaveString(const PlayerList& list) {
    std::string out;
    out.reserve(list.size() * 12);
    for (const auto& record : list) {
        if (record) out += record->ToSaveString();
    }
    return out;
}

bool PlayerUtils::Save(const PlayerList& list,
                       const std::vector<std::pair<std::string, engine::SettingValue>>& alsoWrite) {
    const bool holed = std::any_of(list.begin(), list.end(), [](const auto& r) { return r == nullptr; });
    if (list.size() != static_cast<size_t>(LEVEL_COUNT) || holed) {
        engine::Log::Write("progress: not saving a list of " + std::to_string(list.size()) + " records" +
                           (holed ? " with empty entries" : "") + "; 720 are needed");
        return false;
    }
    data = ToSaveString(list);  // starts from empty, so a reused PlayerUtils writes one copy
    std::vector<std::pair<std::string, engine::SettingValue>> values;
    values.reserve(alsoWrite.size() + 1);
    values.emplace_back(KEY_DATA, data);
    values.insert(values.end(), alsoWrite.begin(), alsoWrite.end());
    engine::Settings().SetMany(values);
    return true;
}

PlayerList PlayerUtils::Parse(const std::string& text, ProgressReadReport* report) {
    dataSplit.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            dataSplit.emplace_back(text.substr(start));
            break;
        }
        dataSplit.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    // Every field is followed by a comma; the piece after the last comma is no field (in a
    // cut-off text it is the cut field, which cannot be trusted).
    const size_t count = dataSplit.size() - 1;
    ProgressReadReport found;
    if (!Trim(dataSplit.back()).empty()) found.damaged = true;

    std::vector<Slot> slots(LEVEL_COUNT);
    for (int k = 0; k < LEVEL_COUNT; ++k) {
        slots[k].value.locked = k != 0;
        slots[k].value.background = DefaultBackground(k + 1);
    }
    size_t i = 0;
    int k = 0;
    while (k < LEVEL_COUNT && i < count) {
        Fields whole;
        if (ReadRecord(dataSplit, count, i, whole)) {
            slots[k].value = whole;
            std::fill(slots[k].known, slots[k].known + 4, true);
            i += kFieldsPerRecord;
            ++k;
            continue;
        }
        // A damaged stretch: it ends where the next whole record begins. A record begins with
        // its Locked field, so a lost or extra comma costs the records around it, not every
        // record after it.
        found.damaged = true;
        size_t j = i + 1;
        while (j < count && !ReadRecord(dataSplit, count, j, whole)) ++j;
        const size_t span = j - i;
        if (j == count) {
            // Nothing whole after it: read the rest field by field in place.
            for (; k < LEVEL_COUNT && i < count; ++k, i += kFieldsPerRecord) {
                Salvage(dataSplit, i, count, slots[k]);
            }
            break;
        }
        // Its size in records, to the nearest: a lone stray piece (say, the tail of a number
        // split by an extra comma) is no record, and three pieces are a record short of a comma.
        const int records = static_cast<int>((span + 2) / kFieldsPerRecord);
        if (records > 0 && span == static_cast<size_t>(records) * kFieldsPerRecord) {
            // The commas are all there: only some fields are unreadable.
            for (int r = 0; r < records && k + r < LEVEL_COUNT; ++r) {
                const size_t first = i + static_cast<size_t>(r) * 4;
                Salvage(dataSplit, first, first + 4, slots[k + r]);
            }
        } else if (records > 0) {
            // Commas lost or added: beyond the first record's Locked the fields cannot be placed.
            Salvage(dataSplit, i, i + 1, slots[k]);
        }
        k = std::min(LEVEL_COUNT, k + records);
        i = j;
    }
    if (i < count) found.trailingText = found.damaged = true;

    // Levels unlock in order: a level whose Locked was lost is open when the level before it
    // was won or the level after it is open (read or found so here, going down).
    for (int n = LEVEL_COUNT - 1; n > 0; --n) {
        Slot& slot = slots[n];
        if (slot.known[0]) continue;
        const bool beforeWon = slots[n - 1].known[1] && slots[n - 1].value.stars > 0;
        const bool afterOpen = n + 1 < LEVEL_COUNT && !slots[n + 1].value.locked;
        if (beforeWon || afterOpen) slot.value.locked = false;
    }

    PlayerList list;
    list.reserve(LEVEL_COUNT);
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        const Slot& slot = slots[n];
        if (slot.Unknown() > 0) {
            found.damaged = true;
            found.unreadableFields += slot.Unknown();
            ++found.damagedRecords;
        }
        p = std::make_shared<Player>();
        p->Level = n + 1;
        p->Name = std::to_string(n + 1);
        p->Locked = slot.value.locked;
        p->Stars = slot.value.stars;
        p->HightScore = slot.value.score;
        p->Background = slot.value.background;
        list.push_back(p);
    }
    if (report != nullptr) *report = found;
    return list;
}

PlayerList PlayerUtils::Load() {
    auto& store = engine::Settings();
    const std::string text = store.GetString(KEY_DATA, SETTING_DATA.absent);
    if (Trim(text).empty()) {
        engine::Log::Write("progress: no progress stored under \"DATA\"; starting from the default progress");
        return Parse(DefaultProgress());
    }
    ProgressReadReport report;
    PlayerList list = Parse(text, &report);
    if (report.damaged) {
        const std::string copyKey = FreeBrokenKey(text);
        store.SetMany({{copyKey, text}, {KEY_DATA, ToSaveString(list)}});
        engine::Log::Write("progress: stored progress is damaged (" + report.Summary() +
                           "); kept what could be read, filled the rest from the default progress, "
                           "and saved the original under \"" +
                           copyKey + "\"");
    }
    return list;
}

bool ApplyArcadeWin(PlayerList& list, const std::shared_ptr<Player>& won) {
    const int level = won ? won->Level : 0;
    if (!won || list.size() != static_cast<size_t>(LEVEL_COUNT) || level < 1 || level > LEVEL_COUNT) {
        engine::Log::Write("progress: cannot record a win of level " + std::to_string(level) +
                           " in a list of " + std::to_string(list.size()) + " records; nothing recorded");
        return false;
    }
    list[level - 1] = won;
    if (level < LEVEL_COUNT && list[level]) list[level]->Locked = false;
    return true;
}

bool RecordArcadeWin(PlayerList& list, const std::shared_ptr<Player>& won) {
    if (!ApplyArcadeWin(list, won)) return false;
    return PlayerUtils().Save(list, {{KEY_LEVEL_COMPLETE, engine::SettingValue{int64_t{won->Level}}}});
}

bool RecordArcadeWin() {
    if (PLayerInfo::MODE != PLayerInfo::MODE_ARCADE) {
        // A Classic record has no place in the Arcade progress, whatever its level number.
        engine::Log::Write("progress: a win outside Arcade is not recorded in the level progress");
        return false;
    }
    return RecordArcadeWin(DataLoader::MyData, PLayerInfo::MapPlayer);
}

bool RecordClassicBest(Player& classic, int finalScore) {
    if (finalScore <= classic.HightScore) return false;
    classic.HightScore = finalScore;
    Write(SETTING_CLASSIC_HISCORE, finalScore);
    return true;
}

bool RecordClassicBest(int finalScore) {
    return PLayerInfo::MapPlayer != nullptr && RecordClassicBest(*PLayerInfo::MapPlayer, finalScore);
}
