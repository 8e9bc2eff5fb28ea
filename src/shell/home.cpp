/*
 * Home keeps a quit dialog that Escape opens. Of its two buttons, ExitOK hides it and quits, while
 * ClosePopup hides it and asks for a menu interstitial.
 */
#include "shell/home.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/screen_fit.h"
#include "services/menu_services.h"
#include "sound/sound_controller.h"

using namespace engine;

void Home::Awake() {
    engine::FitTallScreen();
}

void Home::Start() {
    // Replaces the default title set in the header, so the dialog shows the product name.
    DialogTitle = menu_services::kProductName;
    if (UIText* t = Titletext.get()) t->text = DialogTitle;
    if (UIText* m = MessageText.get()) m->text = DialogMsg;
    if (menu_services::AdmobOn()) menu_services::RemoveBottomBanner();
    if (MusicController::Music) MusicController::Music->BG_menu();
}

bool Home::PopupShowing() const {
    GameObject* p = PopupAlert.get();
    return p && p->activeSelf();
}

void Home::Update() {
    // Escape does nothing while the dialog is up; it does not close it.
    if (Input::GetKeyDown(KeyCode::Escape) && !PopupShowing()) ShowPopup();
}

void Home::ShowPopup() {
    if (GameObject* p = PopupAlert.get()) p->SetActive(true);
}

void Home::ExitOK() {
    if (GameObject* p = PopupAlert.get()) p->SetActive(false);
    TheEngine().Quit();
}

void Home::ClosePopup() {
    if (GameObject* p = PopupAlert.get()) p->SetActive(false);
    menu_services::ShowMenuInterstitial();
}
