#include "progress/data_loader.h"

#include "platform/log.h"
#include "progress/player_utils.h"

const std::string& DataLoader::datadefaut() {
    return DefaultProgress();
}

DataLoader::DataLoader() {
    Data = this;
}

DataLoader::~DataLoader() {
    if (Data == this) Data = nullptr;
}

void DataLoader::FirstRun() {
    if (Read(SETTING_FRISTTIME) != 0) return;
    auto& store = engine::Settings();
    if (!store.GetString(KEY_DATA).empty()) {
        engine::Log::Write(
            "progress: the first-run flag \"one\" was missing but progress is stored; keeping it");
        Write(SETTING_FRISTTIME, 1);
        return;
    }
    store.SetMany({{KEY_DATA, datadefaut()}, {KEY_FRISTTIME, engine::SettingValue{int64_t{1}}}});
}

void DataLoader::LoadMyData() {
    MyData = PlayerUtils().Load();
}
