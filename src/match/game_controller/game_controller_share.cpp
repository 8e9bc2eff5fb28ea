// The play scene's share button: the same invitation as the menus' share component.
#include "match/game_controller/game_controller.h"
#include "services/share.h"

void GameController::FillShareFields() {
    const services::ShareFields f = services::MakeShareFields();
    Sharelink = f.Sharelink;
    shareText = f.shareText;
    gameLink = f.gameLink;
    subject = f.subject;
}

void GameController::onShareTouched() {
    services::ShareInvitation({Sharelink, shareText, gameLink, subject});
}
