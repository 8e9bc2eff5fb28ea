#pragma once
// The machine's steady clock, for the window loop's pacing. Game logic never reads it: it
// counts fixed frame steps, so a game replays the same from its seed and input.
namespace engine {

// Seconds since an arbitrary fixed moment; never goes backwards.
double SteadySeconds();

}  // namespace engine
