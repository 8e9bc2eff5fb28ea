#pragma once
// The diagnostic log: every line goes to stderr and is kept in memory so that the
// script interface can report what was written since its previous dump.
#include <string>
#include <vector>

namespace engine {

class Log {
  public:
    static void Write(const std::string& line);
    // Lines written since the last call, oldest first.
    [[nodiscard]] static std::vector<std::string> TakeRecent();
    // Silences stderr (the memory copy is kept); tests that expect noisy input use it.
    static void SetQuiet(bool quiet);
};

}  // namespace engine
