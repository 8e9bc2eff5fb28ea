#pragma once
// The home screen: its title, and the quit dialog that the back key opens.
#include <string>

#include "platform/game_object.h"
#include "platform/ui.h"

class Home : public engine::Script<Home> {
  public:
    engine::Ref<engine::GameObject> PopupAlert;
    engine::Ref<engine::UIText> Titletext;
    engine::Ref<engine::UIText> MessageText;
    std::string DialogTitle = "Match 3";
    std::string DialogMsg = "Are you sure, you want to quit?";

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowPopup();
    void ExitOK();
    void ClosePopup();
    [[nodiscard]] bool PopupShowing() const;
};
