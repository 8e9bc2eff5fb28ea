#pragma once
// The machine's steady clock, for the window loop's pacing and a new scene's wait for its
// pictures. Game logic never reads it: it counts fixed frame steps, so a game replays the
// same from its seed and input.
namespace engine {

// Seconds since an arbitrary fixed moment; never goes backwards.
double SteadySeconds();
// Blocks the calling thread for about that long (nothing in the web build, whose page must
// never block).
void SleepSeconds(double seconds);

}  // namespace engine
