/*
 * Makes the invitation from the product name and the configured store page, wraps it in a share
 * intent and hands it to the current sheet. Sheet() gives the override when one is set and the
 * built-in panel otherwise, so the sender does not know which one it gets.
 */
#include "services/share.h"

#include "services/ad_controller.h"
#include "services/menu_services.h"
#include "services/service_config.h"
#include "services/share_panel.h"

namespace services {
namespace {
ShareSheet*& Override() {
    static ShareSheet* sheet = nullptr;
    return sheet;
}
}  // namespace

// The first matching key wins, and a missing key gives the same "" as an empty value.
std::string ShareIntent::Extra(const std::string& key) const {
    for (const auto& [k, v] : extras)
        if (k == key) return v;
    return "";
}

void PanelShareSheet::StartActivity(const ShareIntent& intent) {
    OpenSharePanel(intent.Extra("EXTRA_TEXT"), intent.Extra("EXTRA_SUBJECT"));
}

ShareSheet& Sheet() {
    static PanelShareSheet panel;
    return Override() ? *Override() : panel;
}

void OverrideShareSheet(ShareSheet* sheet) {
    Override() = sheet;
}

ShareFields MakeShareFields() {
    ShareFields f;
    f.subject = menu_services::kProductName;
    f.shareText = std::string("Play with me with new free game ") + menu_services::kProductName + "! ";
    // The package identifier is added with nothing between, so the configured page must end just
    // where it belongs, as the built-in "id=" does.
    f.Sharelink = Config().storePage + menu_services::kPackageId;
    f.gameLink = "Download the game on play store at  " + f.Sharelink;
    return f;
}

void ShareInvitation(const ShareFields& f) {
    // Set before the sheet starts, because CloseSharePanel() reads this mark to decide whether to
    // report the return.
    if (AdController::controller) AdController::controller->onShareTouch = true;
    ShareIntent intent;
    intent.type = "text/plain";
    intent.extras = {{"EXTRA_TEXT", f.shareText + f.gameLink}, {"EXTRA_SUBJECT", f.subject}};
    intent.chooserTitle = "Share Via";
    Sheet().StartActivity(intent);
}

}  // namespace services
