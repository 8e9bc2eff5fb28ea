#pragma once
// A short message over the top of the screen: the push service's in-app alert and what a
// share action did. A touch on it calls its action (if any) and closes it; it goes by itself
// after a few seconds of real time.
#include <functional>
#include <optional>
#include <string>

namespace services {

inline constexpr float kToastSeconds = 4.0f;

void ShowToast(const std::string& text, std::function<void()> onTouch = {});
// The text shown, or nothing.
[[nodiscard]] std::optional<std::string> ToastText();
// Touches the shown toast, as the player would. False when none is shown.
bool TouchToast();
void HideToast();

}  // namespace services
