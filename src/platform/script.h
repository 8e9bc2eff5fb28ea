#pragma once
// The script interface: one command a line, run between frames. The engine runs no frame of
// its own while a script is read; the script's end ends the program.
//
// Screen positions in scripts are pixels with the origin at the TOP-left, as on a screen.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/json.h"

namespace engine {

class Engine;
class Backend;

class ScriptRunner {
  public:
    // A game command gets its arguments and returns an error text ("" when it worked).
    using Command = std::function<std::string(const std::vector<std::string>& args)>;
    // A dump field returns its value as JSON.
    using Field = std::function<json::Value()>;

    ScriptRunner(Engine& engine, Backend& backend, std::ostream& out);

    void AddCommand(const std::string& name, Command command);
    void AddField(const std::string& name, Field field);
    // Runs every line; returns 0, or 2 after printing "script line N: ..." for an error.
    int Run(std::istream& in);
    // One line (used by Run and by tests). Returns an error text or "".
    std::string RunLine(const std::string& line);
    // Steps one frame of exactly 1/60 s.
    void StepFrame();
    [[nodiscard]] std::string Dump();

  private:
    Engine& engine_;
    Backend& backend_;
    std::ostream& out_;
    std::map<std::string, Command> commands_;
    std::vector<std::pair<std::string, Field>> fields_;
};

// Parses a whole number or a decimal; false when the text is not one.
bool ParseInt(const std::string& s, long long& out);
bool ParseFloat(const std::string& s, double& out);

}  // namespace engine
