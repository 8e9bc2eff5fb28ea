#pragma once
// The game's scene names, as they are registered with the engine and asked for by the code
// that changes screens.
namespace SceneNames {
inline constexpr char kLoading[] = "LoadingScene";
inline constexpr char kHome[] = "HomeScene";
inline constexpr char kMap[] = "MapScene";
inline constexpr char kPlay[] = "PlayScene";
}  // namespace SceneNames
