#pragma once
// Which of the game's pictures the sprite workers paint ahead, while a new scene's first
// drawing is on its way, and in which order: what the scene shows soonest goes first.
#include <string>

namespace shell {

// False for a picture that painting ahead would only make take memory sooner: a level's
// characters show from its start (painted for the first drawing) or never (the three bosses
// the play scene holds in every level).
[[nodiscard]] bool WorthPaintingAhead(const std::string& name);
// Lower first: the jewels a level deals in its first second, then the power jewels and
// effects of the first matches, then the rest (marks, panels, the result screen).
[[nodiscard]] int PaintAheadRank(const std::string& name);

}  // namespace shell
