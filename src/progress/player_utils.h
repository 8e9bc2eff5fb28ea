#pragma once
// The reader and writer of the stored progress: the 720 records as one text under "DATA",
// each field followed by a comma ("False,0,0,0,True,0,0,0,...").
#include <string>
#include <utility>
#include <vector>

#include "platform/settings_store.h"
#include "progress/player.h"
#include "progress/setting_keys.h"

// What reading a progress text found. A text that `Save` wrote reads with `damaged` false.
struct ProgressReadReport {
    bool damaged = false;       // anything below is non-zero
    int unreadableFields = 0;   // fields of the 720 records filled from the default progress
    int damagedRecords = 0;     // records with at least one such field
    bool trailingText = false;  // text after the 720th record (ignored)
    [[nodiscard]] std::string Summary() const;
};

class PlayerUtils {
  public:
    static constexpr const char* KEY_DATA = ::KEY_DATA;

    std::string data;                    // the text the last Save wrote
    std::vector<std::string> dataSplit;  // the comma-separated pieces of the last text read
    std::shared_ptr<Player> p;           // the record last built while reading

    // Stores the whole list under "DATA", in one transaction with `alsoWrite`: after a crash
    // either everything is written or nothing. A list that is not the 720 records (an empty,
    // short or holed list) is refused with a log line, so stored progress is never cut down.
    bool Save(const PlayerList& list,
              const std::vector<std::pair<std::string, engine::SettingValue>>& alsoWrite = {});

    // Reads "DATA" into 720 new records (Level and Name set). A stored text that is damaged is
    // read as far as it can be, the rest is filled from the default progress, and in one
    // transaction the original text is kept under "DATA.broken" (or "DATA.broken.<n>") and the
    // repaired one stored under "DATA"; one log line tells what happened. An absent or empty
    // "DATA" gives the default progress (logged, nothing written).
    PlayerList Load();

    // Reads a progress text without touching the store (as Load does).
    PlayerList Parse(const std::string& text, ProgressReadReport* report = nullptr);

    // The stored text of a list: every record's ToSaveString, in list order.
    [[nodiscard]] static std::string ToSaveString(const PlayerList& list);
};

// The default progress: level 1 unlocked, 2..720 locked, no stars, no score, and each level's
// background; 7,921 characters.
[[nodiscard]] const std::string& DefaultProgress();
[[nodiscard]] int DefaultBackground(int level);

// Puts a won level's record into its place in the list (entry Level - 1) and unlocks the next
// level (none after 720). A record whose level has no place in a full list changes nothing,
// is logged and gives false.
bool ApplyArcadeWin(PlayerList& list, const std::shared_ptr<Player>& won);

// The stored part of an Arcade win, after the win screen has set the record's stars and best
// score: ApplyArcadeWin, then the whole list under "DATA" and the level under "LevelComplete"
// in one transaction. Gives false, writing nothing, when ApplyArcadeWin refuses.
bool RecordArcadeWin(PlayerList& list, const std::shared_ptr<Player>& won);
// The same with DataLoader::MyData and PLayerInfo::MapPlayer; refused (false, logged, nothing
// written) unless PLayerInfo::MODE is Arcade.
bool RecordArcadeWin();

// A Classic final score that beats the record's best becomes its best and is stored under
// "classichightscore"; gives whether it did.
bool RecordClassicBest(Player& classic, int finalScore);
// The same with PLayerInfo::MapPlayer (false when there is none).
bool RecordClassicBest(int finalScore);
