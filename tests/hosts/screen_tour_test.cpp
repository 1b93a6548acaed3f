#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the desktop program's tour; its exit status.
int runTour(const fs::path& dir, const std::string& lang) {
    fs::remove_all(dir);
    const std::string command = std::string("\"") + ZIBBO_TEST_BINARY_DIR + "/zibbo\" --headless --tour \"" +
                                dir.string() + "\" --lang " + lang + " > \"" + dir.string() + ".log\" 2>&1";
    return std::system(command.c_str());
}

}  // namespace

// Every state is reached in both languages, with its picture named in the index.
TEST(ScreenTourTest, EveryStateHasItsPictureInTheIndexInTwoLanguages) {
    for (const std::string lang : {"en", "ko"}) {
        const fs::path dir = fs::path(ZIBBO_TEST_BINARY_DIR) / ("tour-" + lang);
        ASSERT_EQ(runTour(dir, lang), 0) << readFile(dir.string() + ".log");

        const std::string index = readFile(dir / "index.html");
        std::set<std::string> listed;
        const std::regex image("<img src=\"([^\"]+)\\.png\"");
        for (auto it = std::sregex_iterator(index.begin(), index.end(), image); it != std::sregex_iterator(); ++it)
            listed.insert((*it)[1]);
        std::set<std::string> written;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".png") written.insert(entry.path().stem().string());
        EXPECT_EQ(listed, written) << lang;
        for (const char* state : {"loading", "menu", "game-first-frame", "game-card-show", "game-mission-popup", "game-mission-red-clock", "game-fever"})
            EXPECT_TRUE(written.count(state)) << lang << " " << state;
        for (const std::string& name : written) EXPECT_GT(fs::file_size(dir / (name + ".png")), 10000u) << name;
    }
}
