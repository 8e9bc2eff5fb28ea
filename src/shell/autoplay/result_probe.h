#pragma once
// Reads the end-of-level figures the report needs from the play rules.
namespace autoplay {
[[nodiscard]] int ProbeStars();
[[nodiscard]] double ProbeTimeLeft();
}  // namespace autoplay
