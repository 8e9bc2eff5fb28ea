#pragma once
// The desktop's share sheet: an in-game panel with the invitation and three actions: copy
// the text to the clipboard, save a picture of the screen under the panel (the board or the
// win panel) in the pictures folder, or open an e-mail draft. Each action says what it did
// in a toast. Closing the panel is the return from the sheet: no interstitial follows.
#include <string>

namespace services {

void OpenSharePanel(const std::string& text, const std::string& subject);
[[nodiscard]] bool SharePanelOpen();
// "copy", "picture" or "mail" on the open panel; gives an error text, or "" when it ran
// (whether the action itself worked is in the toast).
std::string RunShareAction(const std::string& action);
void CloseSharePanel();
// What the last action did, as the toast said it.
[[nodiscard]] const std::string& LastShareResult();

}  // namespace services
