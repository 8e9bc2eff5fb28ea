#pragma once
// Text resources loaded by path ("Maps/4", "classic") from the content folder.
#include <optional>
#include <string>

namespace engine {

class Resources {
  public:
    // The content folder: where the build found it, unless set (--content).
    static void SetRoot(const std::string& dir);
    [[nodiscard]] static const std::string& Root();
    // Overrides one path with a file elsewhere (--level-file).
    static void Override(const std::string& path, const std::string& file);
    static void ClearOverrides();
    // How to name `path` to the player: the file given in its place, or the path itself.
    [[nodiscard]] static std::string ShownName(const std::string& path);
    // The text of the resource, or nothing when it does not exist or cannot be read.
    [[nodiscard]] static std::optional<std::string> LoadText(const std::string& path);
};

}  // namespace engine
