#pragma once
namespace shell {
// Runs the game with the process's arguments; returns the exit code.
int RunApp(int argc, char** argv);
}  // namespace shell
