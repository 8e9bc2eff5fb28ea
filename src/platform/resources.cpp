/*
 * Turns a resource path into the contents of a file: the overriding file if one is set for exactly
 * that path, otherwise the one under the content root. The root and the overrides are shared by
 * the whole process and looked up on each load, so a change affects later loads only.
 */
#include "platform/resources.h"

#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {
std::string& RootDir() {
    static std::string root = TORMALIN_CONTENT_DIR;
    return root;
}
std::map<std::string, std::string>& Overrides() {
    static std::map<std::string, std::string> o;
    return o;
}
bool SafePath(const std::string& p) {
    // Resource paths are names inside the content folder, never a way out of it.
    if (p.empty() || p.front() == '/') return false;
    std::istringstream parts(p);
    std::string part;
    // Only a whole part equal to ".." is refused: "Maps/../x" fails, while "Maps/a..b" passes.
    while (std::getline(parts, part, '/'))
        if (part == "..") return false;
    return true;
}
}  // namespace

void Resources::SetRoot(const std::string& dir) {
    RootDir() = dir;
}
const std::string& Resources::Root() {
    return RootDir();
}
void Resources::Override(const std::string& path, const std::string& file) {
    Overrides()[path] = file;
}
void Resources::ClearOverrides() {
    Overrides().clear();
}

std::string Resources::ShownName(const std::string& path) {
    auto it = Overrides().find(path);
    return it != Overrides().end() ? it->second : path;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    std::string file;
    if (auto it = Overrides().find(path); it != Overrides().end()) {
        // An overriding file is opened as given, without the root or the path check.
        file = it->second;
    } else {
        if (!SafePath(path)) return std::nullopt;
        file = RootDir() + "/" + path;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // Inserting no characters fails ss alone, so an empty file gives an empty string, not nullopt.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

}  // namespace engine
