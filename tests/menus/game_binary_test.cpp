// The real game, headless, from its first scene to a level through the menus and the map.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(GameBinary, LoadingHomeMapPopUpPlay) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tormalin-menus-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "run.script";
    std::ofstream(script) << "frames 119\ndump\nframes 1\ndump\nbutton Arcade\nframes 60\ndump\n"
                             "tap-level 2\ntap-level 1\ndump\nbutton ArcadeScene\nframes 3\ndump\n";
    const std::string cmd = std::string(TORMALIN_GAME_EXE) + " --headless --seed 3 --data-dir " +
                            (dir / "data").string() + " --script " + script.string() + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    const int status = pclose(p);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << out.substr(0, 500);

    std::vector<std::string> dumps;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("{\"frame\"", 0) == 0) dumps.push_back(l);
    ASSERT_EQ(dumps.size(), 5u) << out.substr(0, 500);
    auto has = [](const std::string& dump, const std::string& text) {
        return dump.find(text) != std::string::npos;
    };
    EXPECT_TRUE(has(dumps[0], "\"scene\":\"LoadingScene\""));
    EXPECT_TRUE(has(dumps[1], "\"scene\":\"HomeScene\""));
    EXPECT_TRUE(has(dumps[2], "\"scene\":\"MapScene\""));
    EXPECT_TRUE(has(dumps[2], "\"popup\":null"));
    EXPECT_TRUE(has(dumps[2], "\"enableclick\":true"));
    EXPECT_TRUE(has(dumps[2], "\"buttons\":[[1,false,0],[2,true,0]"));
    // Level 2 is locked: its tap does nothing; level 1 opens its pop-up.
    EXPECT_TRUE(has(dumps[3], "\"popup\":1")) << dumps[3].substr(0, 300);
    EXPECT_TRUE(has(dumps[3], "\"enableclick\":false"));
    EXPECT_TRUE(has(dumps[4], "\"scene\":\"PlayScene\""));
    EXPECT_TRUE(has(dumps[4], "\"mode\":1"));
    EXPECT_TRUE(has(dumps[4], "\"level\":1"));
}

}  // namespace
