// The play scene's start-up: build the board of the chosen level, then start the combo
// tick and the clock, show the first-level pop-up on the very first run, and begin play.
#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/supporter.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "presentation/effect_spawner.h"
#include "progress/player_info.h"
#include "progress/scene_names.h"
#include "progress/setting_keys.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace {
// The board is built and shown this long before play begins.
constexpr float kBoardIntro = 1.5f;
}  // namespace

void GameController::Start() {
    StartCoroutine(PlaySceneStart());
}

Task GameController::PlaySceneStart() {
    FillShareFields();
    const std::string name = PLayerInfo::MODE == PLayerInfo::MODE_ARCADE && PLayerInfo::MapPlayer
                                 ? PLayerInfo::MapPlayer->Name
                                 : std::string("classic");
    if (GribManager* gm = GribManager::cell) {
        gm->StartCoroutine(gm->GribMapCreate(name));
        // The level file has been read by now, so the boss flag and number are known for the
        // characters and the music.
        if (EffectSpawner::effect)
            EffectSpawner::effect->CharacterSetup();
        else if (MusicController::Music)
            MusicController::Music->BG_play(GameController::action && GameController::action->isBossLevel);
        if (!gm->LoadError.empty()) {
            ShowLevelError(gm->LoadError);
            co_return;
        }
    }
    co_await WaitForSeconds(kBoardIntro);
    // A board that could never be dealt with a move has already ended the level.
    if (GameState == GameStates::LOST) co_return;
    StartRules();
    // First run of the game: the first level explains itself and blocks the board until closed.
    const std::string first = Settings().GetString(KEY_FIRST_TIME, "");
    if (first.empty()) {
        Settings().SetString(KEY_FIRST_TIME, "No");
        if (PLayerInfo::MapPlayer && PLayerInfo::MapPlayer->Level == 1 && FirstLevelPopup) {
            FirstLevelPopup->SetActive(true);
            Block.Set(BlockReason::Popup, true);
        }
    }
    GameState = GameStates::PLAYING;
    // The hint's countdown runs from the start of play, not from the start-up before it.
    if (Supporter::sp) Supporter::sp->SP_DELAY = Supporter::FIRST_HINT_DELAY;
    Block.Set(BlockReason::StartUp, false);
}

void GameController::ShowLevelError(const std::string& message) {
    // A level that cannot be read is not played: the player is told and sent back home;
    // nothing stored changes.
    GameState = GameStates::LOST;
    GameObject* panel = TheEngine().scene().Find("ErrorCanvas/LevelError");
    if (!panel) {
        TheEngine().LoadScene(SceneNames::kHome);
        return;
    }
    if (GameObject* msg = panel->Find("Message"))
        if (auto* t = msg->GetComponent<UIText>()) t->text = "This level could not be opened.\n\n" + message;
    panel->SetActive(true);
}
