#pragma once
// Reads the end-of-level figures the report needs from the play rules.
namespace autoplay {
[[nodiscard]] int ProbeStars();
[[nodiscard]] double ProbeTimeLeft();
// The win or lose screen is up.
[[nodiscard]] bool EndScreenShown();
}  // namespace autoplay
