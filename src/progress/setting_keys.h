#pragma once
// Every key that the game keeps in the settings store, with its type and the value read when
// the key is absent. Values survive restarts; all reads and writes go through engine::Settings().
#include <string>

#include "platform/settings_store.h"

// The keys, with their exact stored texts.
inline constexpr char KEY_DATA[] = "DATA";          // string: the 720 progress records
inline constexpr char KEY_FRISTTIME[] = "one";      // int: 1 once the default progress is stored
inline constexpr char KEY_LASTPOS[] = "LASTPOS";    // float: last chosen level button's y + 0.5
inline constexpr char KEY_LASTPOSX[] = "LASTPOSX";  // float: last chosen level button's x
inline constexpr char KEY_CLASSIC_HISCORE[] = "classichightscore";  // int: best Classic score
inline constexpr char KEY_MUSIC[] = "MUSIC";                        // int: 1 = music muted
inline constexpr char KEY_SOUND[] = "SOUND";                        // int: 1 = sound effects muted
inline constexpr char KEY_LEVEL_COMPLETE[] = "LevelComplete";       // int: last Arcade level won
inline constexpr char KEY_RATED[] = "Rated";                        // int: 1 = the rating page was opened
inline constexpr char KEY_FIRST_TIME[] = "FirstTime";        // string: "No" once a play scene has started
inline constexpr char KEY_WINDOW_WIDTH[] = "WindowWidth";    // int: the window's width out of fullscreen
inline constexpr char KEY_WINDOW_HEIGHT[] = "WindowHeight";  // int: the window's height out of fullscreen
inline constexpr char KEY_FULLSCREEN[] = "Fullscreen";       // int: 1 = the game fills the screen
// Where an unreadable "DATA" is kept when it is replaced by what could be read of it; a second
// damaged copy goes to "DATA.broken.2", and so on, so no copy is ever overwritten.
inline constexpr char KEY_DATA_BROKEN[] = "DATA.broken";

struct IntSetting {
    const char* key;
    int absent;  // the value read when the key is not stored
};
struct FloatSetting {
    const char* key;
    float absent;
};
struct StringSetting {
    const char* key;
    const char* absent;
};

// The keys with their types and the values read when they are absent.
inline constexpr StringSetting SETTING_DATA{KEY_DATA, ""};
inline constexpr IntSetting SETTING_FRISTTIME{KEY_FRISTTIME, 0};
inline constexpr FloatSetting SETTING_LASTPOS{KEY_LASTPOS, 3.5f};
inline constexpr FloatSetting SETTING_LASTPOSX{KEY_LASTPOSX, -2.0f};
inline constexpr IntSetting SETTING_CLASSIC_HISCORE{KEY_CLASSIC_HISCORE, 0};
inline constexpr IntSetting SETTING_MUSIC{KEY_MUSIC, 0};
inline constexpr IntSetting SETTING_SOUND{KEY_SOUND, 0};
inline constexpr IntSetting SETTING_LEVEL_COMPLETE{KEY_LEVEL_COMPLETE, 0};
inline constexpr IntSetting SETTING_RATED{KEY_RATED, 0};
inline constexpr StringSetting SETTING_FIRST_TIME{KEY_FIRST_TIME, ""};
// 0 for the window's size: the size the game starts with unless told otherwise.
inline constexpr IntSetting SETTING_WINDOW_WIDTH{KEY_WINDOW_WIDTH, 0};
inline constexpr IntSetting SETTING_WINDOW_HEIGHT{KEY_WINDOW_HEIGHT, 0};
inline constexpr IntSetting SETTING_FULLSCREEN{KEY_FULLSCREEN, 0};

[[nodiscard]] inline int Read(const IntSetting& s) {
    return engine::Settings().GetInt(s.key, s.absent);
}
[[nodiscard]] inline float Read(const FloatSetting& s) {
    return engine::Settings().GetFloat(s.key, s.absent);
}
[[nodiscard]] inline std::string Read(const StringSetting& s) {
    return engine::Settings().GetString(s.key, s.absent);
}
inline void Write(const IntSetting& s, int value) {
    engine::Settings().SetInt(s.key, value);
}
inline void Write(const FloatSetting& s, float value) {
    engine::Settings().SetFloat(s.key, value);
}
inline void Write(const StringSetting& s, const std::string& value) {
    engine::Settings().SetString(s.key, value);
}
// "LASTPOS" and "LASTPOSX" together, in one transaction, so they always come from the same tap.
inline void WriteLastPosition(float y, float x) {
    engine::Settings().SetMany({{KEY_LASTPOS, engine::SettingValue{static_cast<double>(y)}},
                                {KEY_LASTPOSX, engine::SettingValue{static_cast<double>(x)}}});
}
