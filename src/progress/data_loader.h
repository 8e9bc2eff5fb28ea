#pragma once
// The level map's controller. For now it holds the progress list that lives for the whole run
// and the storage steps of the map's start; the map drawing is added to this class later.
#include <string>

#include "progress/player.h"
#include "progress/setting_keys.h"

class DataLoader {
  public:
    static constexpr const char* KEY_DATA = ::KEY_DATA;
    static constexpr const char* KEY_FRISTTIME = ::KEY_FRISTTIME;
    static constexpr float STARMOVE_TIME = 1.0f;  // seconds

    // One record per Arcade level, entry index = Level - 1; empty until the map is first built,
    // then replaced by a freshly loaded list every time the map is built. Survives scene changes.
    static inline PlayerList MyData;
    // The current map controller, or null.
    static inline DataLoader* Data = nullptr;

    // The default progress text (7,921 characters).
    [[nodiscard]] static const std::string& datadefaut();

    DataLoader();
    ~DataLoader();
    DataLoader(const DataLoader&) = delete;
    DataLoader& operator=(const DataLoader&) = delete;

    // The map's first-run step: while "one" is 0, stores the default progress under "DATA" and
    // 1 under "one", in one transaction. A "DATA" that is already stored is kept (only "one" is
    // written), so a lost flag never wipes progress.
    static void FirstRun();
    // The map build's loading step: MyData = a fresh PlayerUtils().Load().
    static void LoadMyData();
};
